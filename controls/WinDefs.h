// The few Windows constants the controls keep: colours as 0x00BBGGRR (255 is
// red, 0xFF0000 blue), list-column formats, key codes and edit-end reasons.
#pragma once

#include <cstdint>

#include <QColor>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

inline QColor QColorFromColorRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ColorRefFromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// List-view column formats.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr int HDF_STRING = 0x4000;

// Keys and the reasons that end an in-place edit.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int ENDEDIT_FOCUSLOST = 1225;

// Item states in item-change notices.
constexpr unsigned LVIS_FOCUSED = 1;
constexpr unsigned LVIS_SELECTED = 2;
