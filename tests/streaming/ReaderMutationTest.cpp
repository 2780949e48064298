#include "Recorders.h"

#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <random>

using namespace vcl;
using namespace recorders;

namespace {

const wchar_t seedForm[] =
    L"object Form1: TRecForm\n"
    L"  Active = True\n"
    L"  Count = 7\n"
    L"  Mood = mdBusy\n"
    L"  Traits = [trRed, trBlue]\n"
    L"  Caption = 'It''s'#13#10 + 'x'\n"
    L"  Ratio = 1.5\n"
    L"  Part.Height = -10\n"
    L"  Part.Data = {00FF}\n"
    L"  Lines = ('a' 'b')\n"
    L"  Items = <\n"
    L"    item\n"
    L"      Id = 1\n"
    L"      Part.Data = {AB}\n"
    L"    end>\n"
    L"  Buddy = A\n"
    L"  OnPing = Ping\n"
    L"  object A: TRecorder\n"
    L"    Buddy = Form1\n"
    L"    OnNotify = Notified\n"
    L"    object B: TPlain\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

// Pieces that make the mutations reach the reader's checks, not only the parser's.
const std::wstring fragments[] = {L"object ", L"end ", L"= ", L"'", L"#", L"{", L"}", L"<", L">", L"[", L"]",
                                  L"(", L")", L".", L"-", L"$", L"item ", L"A", L"B", L"Form1", L"TRecorder",
                                  L"TPlain", L"Notified", L"Ping", L"99999", L"True", L"trGreen", L"Part."};

std::wstring Mutate(std::wstring text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = random() % (text.size() + 1);
    switch (random() % 4) {
      case 0: text.erase(at, 1 + random() % 12); break;
      case 1: text.insert(at, fragments[random() % std::size(fragments)]); break;
      case 2:
        if (at < text.size()) text[at] = static_cast<wchar_t>(32 + random() % 95);
        break;
      case 3: {
        const std::size_t from = random() % text.size();
        text.insert(at, text.substr(from, 1 + random() % 30));
        break;
      }
    }
  }
  return text;
}

// A seeded run of mutated forms: each is read or refused with EFormError, a refused read
// leaves nothing behind, and whatever is read writes back to text that reads the same.
TEST(ReaderMutation, EveryMutantIsReadOrRefusedCleanly) {
  TRecorderClasses classes;
  std::mt19937 random(20261215);
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::wstring text = Mutate(seedForm, random);
    TRecForm form(nullptr);
    try {
      ReadRootComponent(form, text, L"mutant");
    } catch (const EFormError&) {
      ASSERT_EQ(form.ComponentCount(), 0) << std::string(text.begin(), text.end());
      ASSERT_FALSE(form.IsLoading());
      continue;
    }
    ++read;
    const std::wstring written = WriteComponent(form);
    TRecForm again(nullptr);
    ReadRootComponent(again, written, L"rewritten");
    ASSERT_EQ(WriteComponent(again), written) << std::string(text.begin(), text.end());
  }
  // The run must exercise both sides, or it tests nothing.
  EXPECT_GT(read, 0);
  EXPECT_LT(read, 3000);
}

}  // namespace
