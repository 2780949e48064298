#pragma once
// The .ico file format: reading an icon out of one and writing an HICON as one.

#include "core/Stream.h"
#include "graphics/GdiHandles.h"

#include <cstddef>
#include <vector>

namespace vcl {

// Reads one .ico file from the stream's position: exactly the bytes of the file are consumed.
// Raises EInvalidGraphic when they are not a well-formed icon file.
std::vector<std::byte> ReadIcoFile(TStream& stream);

// Makes the icon that the system would pick from an .ico file for its large icon size.
TOwnedIcon IconFromIcoFile(const std::vector<std::byte>& file);

// An .ico file holding the icon's image: 32 bits per pixel colour plus the transparency mask.
std::vector<std::byte> IcoFileFromIcon(HICON icon);

// The width and height of an icon; (0, 0) for null.
SIZE IconSize(HICON icon);

// A new icon with the same image, owned by the caller.
TOwnedIcon DuplicateIcon(HICON icon);

}  // namespace vcl
