/*
 * Hands out thunks: 16-byte code stubs that put an object pointer where the window handle was and
 * jump to a target procedure. A process-wide pool behind a mutex keeps 64 KB blocks, each holding
 * 2048 code slots and, in its second half, 2048 data slots at matching offsets. TProcThunk takes a
 * slot when built and gives it back when destroyed. OwnerOf turns a procedure address back into
 * its object through that slot's data.
 */
#include "windows/ProcThunk.h"

#include "core/Exceptions.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if !defined(_M_X64) && !defined(__x86_64__)
#error "The procedure thunks are written for x86-64"
#endif

namespace vcl {

namespace {

// A block is one allocation: the first half holds code, the second half the data each code
// slot reads. The code is written once and then made read-only and executable, so no memory is
// ever writable and executable at once; only the data half changes.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kSlotSize = 16;
// 32 KB of code per block in 16-byte slots gives 2048 slots.
constexpr std::size_t kSlotsPerBlock = kBlockSize / 2 / kSlotSize;

struct TSlotData {
  void* self;
  void* target;
};
// Data slot i lies exactly kBlockSize / 2 after code slot i, so one offset serves every slot.
static_assert(sizeof(TSlotData) == kSlotSize);

struct TBlockRelease {
  void operator()(std::uint8_t* base) const noexcept { VirtualFree(base, 0, MEM_RELEASE); }
};

class TBlock {
public:
  TBlock() {
    base_.reset(static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
    if (!base_) throw Exception(L"Out of memory for window procedure thunks");
    // The code is written while the whole block is still writable. Only afterward is the code half
    // made execute-read; the data half stays read-write.
    for (std::size_t slot = 0; slot < kSlotsPerBlock; ++slot) WriteCode(slot);
    DWORD previous = 0;
    if (!VirtualProtect(base_.get(), kBlockSize / 2, PAGE_EXECUTE_READ, &previous))
      throw Exception(L"Window procedure thunks cannot be made executable");
    FlushInstructionCache(GetCurrentProcess(), base_.get(), kBlockSize / 2);
    free_.reserve(kSlotsPerBlock);
    // Pushed in reverse so that back(), where Take pops, hands out slot 0 first.
    for (std::size_t slot = kSlotsPerBlock; slot-- > 0;) free_.push_back(slot);
  }

  bool Full() const noexcept { return free_.empty(); }
  bool Empty() const noexcept { return free_.size() == kSlotsPerBlock; }

  WNDPROC Take(void* self, void* target) {
    const std::size_t slot = free_.back();
    free_.pop_back();
    *Data(slot) = {self, target};
    return reinterpret_cast<WNDPROC>(base_.get() + slot * kSlotSize);
  }

  // The slot of a code address inside this block, or -1.
  std::ptrdiff_t SlotOf(const void* code) const noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(code);
    const auto begin = reinterpret_cast<std::uintptr_t>(base_.get());
    // Only the start of a slot in the code half counts; an address inside a slot or in the data
    // half gives -1.
    if (address < begin || address >= begin + kBlockSize / 2 || (address - begin) % kSlotSize) return -1;
    return static_cast<std::ptrdiff_t>((address - begin) / kSlotSize);
  }

  TSlotData* Data(std::size_t slot) const noexcept {
    return reinterpret_cast<TSlotData*>(base_.get() + kBlockSize / 2 + slot * kSlotSize);
  }

  void Give(std::size_t slot) {
    *Data(slot) = {nullptr, nullptr};
    free_.push_back(slot);
  }

private:
  // mov rcx, [rip + to self]; jmp [rip + to target]
  void WriteCode(std::size_t slot) {
    std::uint8_t* code = base_.get() + slot * kSlotSize;
    std::uint8_t* data = base_.get() + kBlockSize / 2 + slot * kSlotSize;
    // Displacements count from the end of each instruction, 7 and 13 bytes in. They are the same
    // for every slot because code and data move together: toSelf = 32768 - 7 = 32761 and toTarget
    // = 32768 + 8 - 13 = 32763.
    const std::int32_t toSelf = static_cast<std::int32_t>(data - (code + 7));
    const std::int32_t toTarget = static_cast<std::int32_t>(data + 8 - (code + 13));
    const std::array<std::uint8_t, 3> movRcx{0x48, 0x8B, 0x0D};
    const std::array<std::uint8_t, 2> jmpIndirect{0xFF, 0x25};
    std::memcpy(code, movRcx.data(), 3);
    std::memcpy(code + 3, &toSelf, 4);
    std::memcpy(code + 7, jmpIndirect.data(), 2);
    std::memcpy(code + 9, &toTarget, 4);
    // The last three bytes of the slot are padding.
    std::memset(code + 13, 0xCC, kSlotSize - 13);
  }

  std::unique_ptr<std::uint8_t, TBlockRelease> base_;
  std::vector<std::size_t> free_;
};

// Blocks live until the last thunk in them is given back.
class TPool {
public:
  WNDPROC Take(void* self, void* target) {
    std::lock_guard lock(mutex_);
    for (auto& block : blocks_)
      if (!block->Full()) return block->Take(self, target);
    blocks_.push_back(std::make_unique<TBlock>());
    return blocks_.back()->Take(self, target);
  }

  void Give(WNDPROC proc) noexcept {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const std::ptrdiff_t slot = blocks_[i]->SlotOf(reinterpret_cast<const void*>(proc));
      if (slot < 0) continue;
      blocks_[i]->Give(static_cast<std::size_t>(slot));
      // An emptied block is released at once, and its memory goes back to the system.
      if (blocks_[i]->Empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }

  const TSlotData* Find(WNDPROC proc) const noexcept {
    std::lock_guard lock(mutex_);
    for (const auto& block : blocks_) {
      const std::ptrdiff_t slot = block->SlotOf(reinterpret_cast<const void*>(proc));
      if (slot >= 0) return block->Data(static_cast<std::size_t>(slot));
    }
    return nullptr;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TBlock>> blocks_;
};

TPool& Pool() {
  static TPool pool;
  return pool;
}

}  // namespace

TProcThunk::TProcThunk(void* self, TTarget target)
    : proc_(Pool().Take(self, reinterpret_cast<void*>(target))) {}

TProcThunk::~TProcThunk() { Pool().Give(proc_); }

void* TProcThunk::OwnerOf(WNDPROC proc, TTarget target) noexcept {
  const TSlotData* data = Pool().Find(proc);
  // The target must match as well, so a thunk made for another procedure yields null.
  if (!data || data->target != reinterpret_cast<void*>(target)) return nullptr;
  return data->self;
}

}  // namespace vcl
