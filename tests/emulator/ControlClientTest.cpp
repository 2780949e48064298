// The control client as a session: one process answers a run of commands from its stdin, a line
// each, and takes screenshots of the screen, the popup or a window into image files.

#include "DriverRun.h"
#include "EmulatorTest.h"

#include <wincodec.h>

#include <optional>
#include <sstream>

namespace emutest {
namespace {

// Owns one COM interface pointer and hands it to emu::TComRelease when the scope ends, so the
// early returns in ReadImage need no cleanup of their own.
template <class T>
using Com = std::unique_ptr<T, emu::TComRelease>;

// An image file read back: its size and pixels as 0xRRGGBB, top row first.
emu::TPixels ReadImage(const std::wstring& path) {
  // Every failing step returns this image as default-constructed, with nothing filled in.
  emu::TPixels image;
  // WIC needs COM on the calling thread; the result is not checked, so a thread that is already
  // initialized carries on as it is.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
    return image;
  const Com<IWICImagingFactory> ownFactory(factory);
  IWICBitmapDecoder* decoder = nullptr;
  // WIC picks the decoder from the file's contents, so the PNG and BMP screenshots below are read
  // the same way.
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnLoad,
                                                &decoder)))
    return image;
  const Com<IWICBitmapDecoder> ownDecoder(decoder);
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  if (FAILED(decoder->GetFrame(0, &frame))) return image;
  const Com<IWICBitmapFrameDecode> ownFrame(frame);
  if (FAILED(factory->CreateFormatConverter(&converter))) return image;
  const Com<IWICFormatConverter> ownConverter(converter);
  UINT width = 0, height = 0;
  // Whatever the file's own format, the converter yields four bytes per pixel in B, G, R, A order;
  // read as a little-endian uint32 that is 0xAARRGGBB, e.g. bytes 10 20 30 FF read as 0xFF302010,
  // and the mask below leaves 0x302010.
  if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)))
    return image;
  // One uint32 per pixel, rows packed with a stride of width * 4 bytes; CopyPixels with a null
  // rectangle fills the whole frame.
  std::vector<std::uint32_t> bgra(static_cast<std::size_t>(width) * height);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size() * 4),
                                   reinterpret_cast<BYTE*>(bgra.data()))))
    return image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  for (std::uint32_t pixel : bgra) image.argb.push_back(pixel & 0xFFFFFF);
  return image;
}

// One parsed answer per line of the session's output, in order, so answers[i] belongs to the i-th
// command that got an answer.
std::vector<JsonValue> Answers(const std::string& output) {
  std::vector<JsonValue> answers;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) answers.push_back(JsonValue::Parse(line));
  return answers;
}

std::wstring TempPath(const wchar_t* name) {
  wchar_t directory[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  return std::wstring(directory) + name;
}

std::string Utf8(const std::wstring& text) { return {text.begin(), text.end()}; }

class ControlClient : public EmulatorTest {};

TEST_F(ControlClient, AnswersEachCommandOnItsOwnLineInOneProcess) {
  // Five lines give four answers: the blank line gets none, and the line ending in \r\n is still
  // read as dismiss; the unknown title makes answers[1] the refused one.
  const TRun run = ControlSession("state\n\nopen nobody-has-this-title\ndismiss\r\nscan\n");
  EXPECT_EQ(0u, run.exitCode) << run.output;
  const std::vector<JsonValue> answers = Answers(run.output);
  ASSERT_EQ(4u, answers.size()) << run.output;
  EXPECT_TRUE(answers[0]["ok"].boolean);
  EXPECT_FALSE(answers[0]["buttons"].IsNull());
  EXPECT_FALSE(answers[1]["ok"].boolean) << "a command the taskbar refuses answers so, and the session goes on";
  EXPECT_TRUE(answers[2]["ok"].boolean);
  EXPECT_TRUE(answers[3]["ok"].boolean);
  EXPECT_FALSE(answers[3]["buttons"].IsNull());
}

// A window's screenshot is its rectangle of the screen; the popup's shows what the taskbar drew
// in it; what is not there is an error that leaves no file.
TEST_F(ControlClient, ScreenshotsShowTheScreenThePopupAndAWindow) {
  Program program(BuildFile(L"tests/emulator/key_probe.exe"));
  ASSERT_TRUE(program.Started());
  HWND probe = nullptr;
  // Waits for the taskbar to have the probe's button as well, since the open command below needs
  // it.
  ASSERT_TRUE(WaitUntil([&] { return (probe = FindWindowW(L"KeyProbe", L"Key probe")) && !ButtonOf(probe).IsNull(); }));
  const std::wstring screenFile = TempPath(L"kpl-shot-screen.png");
  const std::wstring windowFile = TempPath(L"kpl-shot-window.bmp");
  const std::wstring popupFile = TempPath(L"kpl-shot-popup.png");
  const std::wstring missingFile = TempPath(L"kpl-shot-missing.png");
  // Cleared first so that the file checks below see only what this session wrote.
  for (const std::wstring& file : {screenFile, windowFile, popupFile, missingFile}) DeleteFileW(file.c_str());
  // Both failing commands aim at missingFile: a popup shot before any popup is open, and a window
  // shot naming no window; the open between them leaves the popup up for later.
  const TRun run = ControlSession("screenshot " + Utf8(screenFile) + "\nscreenshot " + Utf8(windowFile) +
                                  " window Key pro\nscreenshot " + Utf8(missingFile) + " popup\nopen " +
                                  std::to_string(Handle(probe)) + "\nscreenshot " + Utf8(missingFile) +
                                  " window No such window\n");
  std::vector<JsonValue> answers = Answers(run.output);
  ASSERT_EQ(5u, answers.size()) << run.output;

  EXPECT_TRUE(answers[0]["ok"].boolean) << answers[0]["error"].text;
  const emu::TPixels screen = ReadImage(screenFile);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height);

  EXPECT_TRUE(answers[1]["ok"].boolean) << answers[1]["error"].text;
  RECT frame{};
  GetWindowRect(probe, &frame);
  const emu::TPixels window = ReadImage(windowFile);
  ASSERT_EQ(frame.right - frame.left, window.width);
  ASSERT_EQ(frame.bottom - frame.top, window.height);
  // Converted to screen coordinates, then taken relative to the outer rectangle, because the
  // window shot starts at the frame rather than the client area.
  POINT face{200, 250};  // below both edits: the window's own face
  ClientToScreen(probe, &face);
  const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
  // COLORREF holds 0x00BBGGRR; this rebuilds it as 0xRRGGBB to match ReadImage, e.g. 0x00D4D0C8
  // becomes 0xC8D0D4.
  const std::uint32_t expected = GetRValue(faceColour) << 16 | GetGValue(faceColour) << 8 | GetBValue(faceColour);
  EXPECT_EQ(expected, window.At(face.x - frame.left, face.y - frame.top));
  EXPECT_EQ(expected, screen.At(face.x, face.y));

  EXPECT_FALSE(answers[2]["ok"].boolean) << "no popup is open";
  EXPECT_TRUE(answers[3]["ok"].boolean);
  EXPECT_FALSE(answers[4]["ok"].boolean);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(missingFile.c_str()));

  // The popup once it has painted what it shows.
  const HWND popupWindow = FindWindowW(L"KplTaskbarEmulatorPopup", nullptr);
  // The popup opened in the first session is still up: the taskbar keeps it after that client
  // process has exited.
  ASSERT_TRUE(popupWindow && IsWindowVisible(popupWindow));
  // Sends any pending WM_PAINT so the popup has drawn before it is captured.
  UpdateWindow(popupWindow);
  answers = Answers(ControlSession("screenshot " + Utf8(popupFile) + " popup\n").output);
  ASSERT_EQ(1u, answers.size());
  EXPECT_TRUE(answers[0]["ok"].boolean) << answers[0]["error"].text;

  const emu::TPixels popup = ReadImage(popupFile);
  const JsonValue drawn = Control(L"pixels popup");
  ASSERT_TRUE(drawn["ok"].boolean);
  const emu::TPixels client = PixelsOf(drawn);
  // The popup has a border of one pixel around what it draws.
  ASSERT_EQ(client.width + 2, popup.width);
  ASSERT_EQ(client.height + 2, popup.height);
  // Counts every differing pixel instead of stopping at the first, so a failure tells how much of
  // the popup differs.
  int differing = 0;
  for (int y = 0; y < client.height; ++y)
    for (int x = 0; x < client.width; ++x) differing += client.At(x, y) != popup.At(x + 1, y + 1);
  EXPECT_EQ(0, differing) << "of " << client.width * client.height << " pixels";
  Control(L"dismiss");
  for (const std::wstring& file : {screenFile, windowFile, popupFile}) DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace emutest
