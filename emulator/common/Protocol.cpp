/*
 * Gives each operation of the channel the name the log prints for it, through one switch over TOp.
 * A caller must handle the null it returns for a number that names no operation, such as a dwData
 * read off a message that carries none of these values.
 */
#include "Protocol.h"

namespace emu {

// Each enumerator has its own case and there is no default, so any number that is not an
// enumerator falls out of the switch to the null return.
const char* OpName(TOp op) noexcept {
  switch (op) {
    case TOp::HrInit: return "HrInit";
    case TOp::AddTab: return "AddTab";
    case TOp::DeleteTab: return "DeleteTab";
    case TOp::ActivateTab: return "ActivateTab";
    case TOp::SetActiveAlt: return "SetActiveAlt";
    case TOp::MarkFullscreenWindow: return "MarkFullscreenWindow";
    case TOp::SetProgressValue: return "SetProgressValue";
    case TOp::SetProgressState: return "SetProgressState";
    case TOp::RegisterTab: return "RegisterTab";
    case TOp::UnregisterTab: return "UnregisterTab";
    case TOp::SetTabOrder: return "SetTabOrder";
    case TOp::SetTabActive: return "SetTabActive";
    case TOp::ThumbBarAddButtons: return "ThumbBarAddButtons";
    case TOp::ThumbBarUpdateButtons: return "ThumbBarUpdateButtons";
    case TOp::ThumbBarSetImageList: return "ThumbBarSetImageList";
    case TOp::SetOverlayIcon: return "SetOverlayIcon";
    case TOp::SetThumbnailTooltip: return "SetThumbnailTooltip";
    case TOp::SetThumbnailClip: return "SetThumbnailClip";
    case TOp::SetTabProperties: return "SetTabProperties";
    case TOp::DwmSetWindowAttribute: return "DwmSetWindowAttribute";
    case TOp::DwmSetIconicThumbnail: return "DwmSetIconicThumbnail";
    case TOp::DwmSetIconicLivePreviewBitmap: return "DwmSetIconicLivePreviewBitmap";
    case TOp::DwmInvalidateIconicBitmaps: return "DwmInvalidateIconicBitmaps";
    case TOp::Control: return "Control";
    case TOp::ControlReply: return "ControlReply";
    case TOp::CallPiece: return "CallPiece";
    // From here to AddToRecentDocs the name is the Windows call that the program made, not the
    // enumerator's name, so the log reads as the program's own call.
    case TOp::SetProcessAppId: return "SetCurrentProcessExplicitAppUserModelID";
    case TOp::SetWindowProperty: return "IPropertyStore::SetValue";
    case TOp::FlashWindow: return "FlashWindowEx";
    case TOp::CommitJumpList: return "ICustomDestinationList::CommitList";
    case TOp::DeleteJumpList: return "ICustomDestinationList::DeleteList";
    case TOp::AddToRecentDocs: return "SHAddToRecentDocs";
    case TOp::WindowHidden: return "WindowHidden";
  }
  // Reached only for a number outside the enumeration. HrInit is 1 and WindowHidden is the 33rd
  // value, so a cast 0 or 34 lands here.
  return nullptr;
}

}  // namespace emu
