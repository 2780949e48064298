// kplreference: prints the component reference of docs/ (docs/reference.md) as UTF-8 on
// standard output. scripts/reference writes it there; the ctest reference_docs compares.

#include "ClassCatalog.h"
#include "ReferenceText.h"

#include "snapshots/kplControlsExt.h"
#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplJumpList.h"
#include "taskbar/kplSheetKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "controls/StdControls.h"
#include "core/Exceptions.h"
#include "core/Text.h"
#include "forms/FileDialog.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <string>

int main() {
  try {
    // Every unit that registers classes for the form reader; a new such unit belongs here.
    const kplref::TClassCatalog catalog = kplref::CatalogOf(
        {vcl::FormsUnit, vcl::StdControlsUnit, vcl::DialogsUnit, vcl::FormFilesUnit, kpl::kplControlsExtUnit, kpl::kplButtonKeeperUnit,
         kpl::kplTaskbarPreviewsUnit, kpl::kplSheetKeeperUnit, kpl::kplJumpListUnit},
        {vcl::TForm::StaticClass()});
    const std::string text = vcl::ToUtf8(kplref::ReferenceText(catalog));
    // Binary, so the page keeps the repository's line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kplreference: %s\n", error.what());
    return 1;
  }
}
