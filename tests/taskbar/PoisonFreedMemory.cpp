// Every object this test program deletes is overwritten before its memory is returned, so code
// that reads a component after an event handler freed it meets garbage and fails a check,
// rather than passing because the freed bytes happened to be intact.

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

void operator delete(void* object) noexcept {
  if (!object) return;
  // Volatile, so the compiler cannot drop the writes as dead stores before free.
  auto* bytes = static_cast<volatile unsigned char*>(object);
  for (std::size_t i = 0, size = _msize(object); i < size; ++i) bytes[i] = 0xDD;
  std::free(object);
}

void operator delete(void* object, std::size_t) noexcept { operator delete(object); }
