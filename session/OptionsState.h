// The options dialog without widgets: the state of its controls and the
// rules that move it. The Qt dialog mirrors this state into its widgets and
// forwards the user's actions here; tests drive it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlainString.h"
#include "session/TransformSettings.h"

enum OptionsSide : int { OS_SOURCE = 0, OS_TARGET = 1 };

// Mask bit that offers the six everyday systems and compacts the dialog.
constexpr std::uint32_t kOptionsCompactMask = 0x80;

// A list control: its entries, the selected position (-1 none) and, for the
// zone lists, the text of the edit field.
struct OptionsList {
  std::vector<CPlainString> Items;
  std::vector<int> Data;  // the id of each entry: system, height or angle-format code, hemisphere
  int Sel = -1;
  CPlainString Text;
  bool Enabled = true;

  // The selected entry's text, "" without a selection.
  CPlainString SelectedText() const;
  // First entry equal to / beginning with the text, -1 when none.
  int FindExact(const CPlainString& text) const;
  int FindPrefix(const CPlainString& text) const;
};

struct OptionsRadio {
  CPlainString Text;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
};

// Positions of the coordinate-type radios.
enum OptionsTypePosition : int { OTP_XY = 0, OTP_BL = 1, OTP_XYZ = 2, OTP_CADASTRAL = 3 };

struct OptionsSideState {
  OptionsList System;
  CPlainString Ellipsoid;
  OptionsRadio Type[4];   // xy (or UTM), BL, XYZ, Cadastral
  OptionsRadio Width[2];  // 3 and 6 degrees
  OptionsList Zone;
  CPlainString ZoneLabel;
  bool ZoneLabelEnabled = true;
  OptionsList Height;
  OptionsList Angle;
  OptionsList Hemisphere;
  CPlainString OffsetText[2];  // X, Y as shown and edited
  bool OffsetsEnabled = true;

  // What the dialog keeps besides its controls.
  CPlainString LoadedSystemName;
  int SystemId = 0;
  int CoordTypePos = -1;
  int ZoneWidthPos = -1;
  int HeightSystem = 0;
  int HemispherePos = 0;
  int AnglePos = 0;
  bool ZoneEdited = false;
  double Offset[2] = {0.0, 0.0};
  CPlainString OffsetShown[2];  // the texts the offsets were shown with
  std::vector<CPlainString> ExtraNames;
};

struct OptionsDialogState {
  int English = 1;
  CPlainString Title;
  std::uint32_t Mask = 0;
  OptionsSideState Side[2];
  CPlainString DecimalsText;
  int Decimals = 3;
  std::string GeoidPath;  // UTF-8, as typed or chosen
  bool GeoidEnabled = true;
  // Hidden by the compact layout.
  bool OffsetsVisible = true;
  bool HemispheresVisible = true;
  bool GeoidVisible = true;
  int DeriveHeightSystem = 1;
  bool Initialised = false;
  CPlainString TypeAhead;  // zone text typed since the last match
  std::vector<CPlainString> UtmZones, Meridians3, Meridians6;
  const CPointerArray* ExtraSystems = nullptr;
};

struct OfferedSystem {
  CPlainString Name;
  int Id = 0;
};

class COptionsLogic {
 public:
  // The built-in systems the mask offers, long names in the language.
  static std::vector<OfferedSystem> OfferedSystems(std::uint32_t mask, int english);
  static bool IsCompact(std::uint32_t mask) { return (mask & kOptionsCompactMask) != 0; }

  // The dialog's state for the block, before opening.
  static OptionsDialogState Load(const TransformSettings& settings);
  // Fills the lists and settles both sides as the dialog opens.
  static void Open(OptionsDialogState& state);

  // The user's actions.
  static void SelectSystem(OptionsDialogState& state, int side, int index);
  static void ClickCoordType(OptionsDialogState& state, int side, int position);
  static void ClickZoneWidth(OptionsDialogState& state, int side, int position);
  static void SelectHeight(OptionsDialogState& state, int side, int index);
  static void SelectAngleFormat(OptionsDialogState& state, int side, int index);
  static void SelectHemisphere(OptionsDialogState& state, int side, int index);
  static void SelectZone(OptionsDialogState& state, int side, int index);
  // The zone field's text after a change typed by the user.
  static void EditZoneText(OptionsDialogState& state, int side, const CPlainString& text);
  // The zone field lost the focus.
  static void LeaveZone(OptionsDialogState& state, int side);
  static void SetOffsetText(OptionsDialogState& state, int side, int axis, const CPlainString& text);
  static void SetDecimalsText(OptionsDialogState& state, const CPlainString& text);
  static void SetGeoidPath(OptionsDialogState& state, const std::string& path);  // UTF-8

  // OK: true when every choice is valid (the state then holds the final ids);
  // otherwise false with the message for the user in the dialog's language.
  static bool Accept(OptionsDialogState& state, CPlainString* message);
  // Writes an accepted state into the block (not the mask, language, title
  // or additional-system records).
  static void Store(const OptionsDialogState& state, TransformSettings& settings);

  // Pixels the compact layout takes from both side groups: the source group
  // then ends 10 pixels below its angle-format list. Bottoms are exclusive.
  static int CompactShrink(int sourceGroupBottom, int sourceAngleListBottom);

  // The CoordType of a radio position for a system id (-1 for none checked).
  static int CoordTypeOfPosition(int position, int systemId);
  // The radio position of a CoordType (-1 for none).
  static int PositionOfCoordType(int coordType);

 private:
  static void RefreshSide(OptionsDialogState& state, int side);
  static void UpdateCoordType(OptionsDialogState& state, int side);
  static void UpdateZoneWidth(OptionsDialogState& state, int side);
  static void FillZoneList(OptionsDialogState& state, int side);
  static void UpdateEnables(OptionsDialogState& state);
  static void ReadControls(OptionsDialogState& state, int side);
  static bool CheckSide(OptionsDialogState& state, int side, CPlainString* message);
};
