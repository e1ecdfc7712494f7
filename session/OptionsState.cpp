#include "session/OptionsState.h"

#include <string>
#include <utility>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"

namespace {

using kx::TextId;

struct SystemOffer {
  int id;
  std::uint32_t allowed;  // a mask bit outside this set withholds the system
};

constexpr SystemOffer kOffers[] = {
    {CS_1930, 0x392},    {CS_1950, 0x39F},   {CS_1970, 0x7FF},   {CS_1942, 0x318},
    {CS_1942_83, 0x310}, {CS_BESSEL, 0x300}, {CS_ETRS89, 0x3FF}, {CS_SOFIA, 0x396},
    {CS_BGS2005, 0x79F}, {CS_NHRAO, 0x500},  {CS_AEC, 0x500},
};

constexpr const char* kZones1970[] = {"3", "5", "7", "9"};

int Checked(const OptionsRadio* radios, int count) {
  for (int i = 0; i < count; ++i)
    if (radios[i].Checked) return i;
  return -1;
}

void Check(OptionsRadio* radios, int count, int which) {
  for (int i = 0; i < count; ++i) radios[i].Checked = i == which;
}

bool IsOtherName(const CPlainString& name) {
  return name == CoordSystemLongName(CS_OTHER, LANG_ENGLISH) || name == CoordSystemLongName(CS_OTHER, LANG_BULGARIAN);
}

bool IsAutoText(const CPlainString& text) {
  return text == FormatAutoInt(NO_VALUE, LANG_ENGLISH) || text == FormatAutoInt(NO_VALUE, LANG_BULGARIAN);
}

bool StartsWith(const CPlainString& text, const CPlainString& prefix) {
  return text.View().substr(0, prefix.View().size()) == prefix.View();
}

// The system id of the selected entry's long name (OTHER for none or an
// unknown name).
int SystemOfName(const OptionsSideState& s) { return CoordSystemFromLongName(s.System.SelectedText()); }

// The id the selected entry carries, -1 without a selection.
int SelectedSystemId(const OptionsSideState& s) {
  return s.System.Sel >= 0 && s.System.Sel < static_cast<int>(s.System.Data.size()) ? s.System.Data[s.System.Sel] : -1;
}

void SetItems(OptionsList& list, std::vector<CPlainString> items, std::vector<int> data) {
  list.Items = std::move(items);
  list.Data = std::move(data);
  list.Sel = -1;
}

void Select(OptionsList& list, int index) {
  list.Sel = index >= 0 && index < static_cast<int>(list.Items.size()) ? index : -1;
}

CPlainString Trimmed(const CPlainString& text) {
  CPlainString t = text;
  t.Trim(" \t\r\n");
  return t;
}

// A real number of the whole text; a decimal comma is read as a point.
bool ParseOffset(const CPlainString& text, double* value) {
  CPlainString t = Trimmed(text);
  t.Replace(",", ".");
  if (t.IsEmpty()) return false;
  return kx::ParseDouble(t.View(), value) == t.View().size();
}

// A whole number from 0 to 100 of the whole text.
bool ParseDecimals(const CPlainString& text, int* value) {
  const CPlainString t = Trimmed(text);
  long long v = 0;
  if (t.IsEmpty() || kx::ParseInteger(t.View(), &v) != t.View().size() || v < 0 || v > 100) return false;
  *value = static_cast<int>(v);
  return true;
}

CPlainString FormatOffset(double value) {
  CPlainString text;
  text.Format("%.15g", value);
  return text;
}

CPlainString Message(TextId id, int english) { return CPlainString(kx::Text(id, english)); }

// The side's system list: the offered systems, then the side's additional
// names; the loaded name is selected.
void FillSystems(OptionsSideState& s, const std::vector<OfferedSystem>& offered, const CPointerArray* extra) {
  s.System.Items.clear();
  s.System.Data.clear();
  int pos = -1;
  for (int k = 0; k < static_cast<int>(offered.size()); ++k) {
    s.System.Items.push_back(offered[k].Name);
    s.System.Data.push_back(offered[k].Id);
    if (pos < 0 && offered[k].Name == s.LoadedSystemName) pos = k;
  }
  if (pos < 0) pos = s.SystemId;
  if (pos >= static_cast<int>(offered.size())) pos = 0;
  for (const CPlainString& name : s.ExtraNames) {
    int id = NO_VALUE;
    if (extra) {
      for (std::uint64_t k = 0; k < extra->GetCount(); ++k) {
        const auto* rec = static_cast<const AdditionalSystemRecord*>(extra->GetAt(k));
        if (rec && rec->Name == name) {
          id = rec->Id;
          break;
        }
      }
    }
    s.System.Items.push_back(name);
    s.System.Data.push_back(id);
    if (name == s.LoadedSystemName) pos = static_cast<int>(s.System.Items.size()) - 1;
  }
  Select(s.System, pos);
}

}  // namespace

// ---- lists ----

CPlainString OptionsList::SelectedText() const {
  return Sel >= 0 && Sel < static_cast<int>(Items.size()) ? Items[Sel] : CPlainString("");
}

int OptionsList::FindExact(const CPlainString& text) const {
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (Items[i].View() == text.View()) return i;
  return -1;
}

int OptionsList::FindPrefix(const CPlainString& text) const {
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (StartsWith(Items[i], text)) return i;
  return -1;
}

// ---- tables ----

std::vector<OfferedSystem> COptionsLogic::OfferedSystems(std::uint32_t mask, int english) {
  std::vector<OfferedSystem> offered;
  for (const SystemOffer& o : kOffers)
    if ((mask & ~o.allowed) == 0) offered.push_back({CoordSystemLongName(o.id, english), o.id});
  return offered;
}

int COptionsLogic::CoordTypeOfPosition(int position, int systemId) {
  switch (position) {
    case OTP_XY:
      return systemId == CS_ETRS89 || systemId == CS_BGS2005 ? CT_UTM : CT_XY;
    case OTP_BL:
      return CT_BL;
    case OTP_XYZ:
      return CT_XYZ;
    case OTP_CADASTRAL:
      return CT_CAD;
    default:
      return -1;
  }
}

int COptionsLogic::PositionOfCoordType(int coordType) {
  switch (coordType) {
    case CT_XY:
    case CT_UTM:
      return OTP_XY;
    case CT_BL:
      return OTP_BL;
    case CT_XYZ:
      return OTP_XYZ;
    case CT_CAD:
      return OTP_CADASTRAL;
    default:
      return -1;
  }
}

int COptionsLogic::CompactShrink(int sourceGroupBottom, int sourceAngleListBottom) {
  return sourceGroupBottom - (sourceAngleListBottom + 10);
}

// ---- loading and opening ----

OptionsDialogState COptionsLogic::Load(const TransformSettings& b) {
  OptionsDialogState st;
  st.English = b.English;
  st.Title = b.Title;
  st.Mask = b.SystemsMask;
  st.GeoidPath = b.GeoidModelFile.string();
  st.Decimals = b.Decimals;
  st.DeriveHeightSystem = b.DeriveHeightSystem;
  st.UtmZones = b.UtmZones;
  st.Meridians3 = b.Meridians3;
  st.Meridians6 = b.Meridians6;
  st.ExtraSystems = b.ExtraSystems;
  const int lang = b.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;

  for (int i = 0; i < 2; ++i) {
    const DialogSide& f = i == 0 ? b.source : b.target;
    OptionsSideState& s = st.Side[i];
    s.LoadedSystemName = CoordSystemLongName(f.system, lang);
    if (s.LoadedSystemName.IsEmpty() && b.ExtraSystems) {
      for (std::uint64_t k = 0; k < b.ExtraSystems->GetCount(); ++k) {
        const auto* rec = static_cast<const AdditionalSystemRecord*>(b.ExtraSystems->GetAt(k));
        if (rec && rec->Id == f.system) {
          s.LoadedSystemName = rec->Name;
          break;
        }
      }
    }
    s.SystemId = f.system;
    s.Ellipsoid = EllipsoidName(f.ellipsoid, lang);
    s.Zone.Text = FormatAutoInt(f.zone, lang);
    s.ZoneWidthPos = f.zoneWidth == ZW_3DEGREE || f.zoneWidth == ZW_6DEGREE ? f.zoneWidth : -1;
    s.CoordTypePos = PositionOfCoordType(f.type);
    s.HeightSystem = f.heightSystem;
    s.HemispherePos = f.hemisphere;
    s.AnglePos = f.angleFormat >= 2 && f.angleFormat <= 7 ? f.angleFormat - 1 : 0;
    s.Offset[0] = f.offsetX;
    s.Offset[1] = f.offsetY;
    s.ExtraNames = f.extraNames;
  }
  return st;
}

void COptionsLogic::Open(OptionsDialogState& st) {
  st.Initialised = false;
  InitAngleFormatNames();
  const int lang = st.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;
  const bool compact = IsCompact(st.Mask);
  st.OffsetsVisible = st.HemispheresVisible = st.GeoidVisible = !compact;
  st.DecimalsText.Format("%d", st.Decimals);

  const std::vector<OfferedSystem> offered = OfferedSystems(st.Mask, lang);
  for (int i = 0; i < 2; ++i) {
    OptionsSideState& s = st.Side[i];
    // The members go to the controls.
    Check(s.Type, 4, s.CoordTypePos);
    Check(s.Width, 2, s.ZoneWidthPos);
    for (int a = 0; a < 2; ++a) {
      s.OffsetShown[a] = FormatOffset(s.Offset[a]);
      s.OffsetText[a] = s.OffsetShown[a];
    }
    static constexpr int kTypes[4] = {CT_XY, CT_BL, CT_XYZ, CT_CAD};
    for (int k = 0; k < 4; ++k) s.Type[k].Text = CoordTypeName(kTypes[k], lang);
    s.Width[0].Text = ZoneWidthName(ZW_3DEGREE, lang);
    s.Width[1].Text = ZoneWidthName(ZW_6DEGREE, lang);
    s.ZoneLabel = ZoneFieldLabel(s.SystemId, lang);

    // Height systems; the compact dialog leaves out EVRS2000.
    std::vector<CPlainString> heights;
    std::vector<int> heightCodes;
    for (int code : {HS_BALTIC, HS_WGS, HS_EVRF2000, HS_EVRF2007}) {
      if (compact && code == HS_EVRF2000) continue;
      heights.push_back(HeightSystemName(code, lang));
      heightCodes.push_back(code);
    }
    SetItems(s.Height, std::move(heights), std::move(heightCodes));

    FillSystems(s, offered, st.ExtraSystems);

    // Angle formats; a geographic side has no "meters".
    std::vector<CPlainString> angles;
    std::vector<int> angleCodes;
    const int last = s.CoordTypePos == OTP_BL ? AF_SECONDS : AF_METRES;
    for (int code = AF_DDDMMSS; code <= last; ++code) {
      angles.push_back(AngleFormatName(code, lang));
      angleCodes.push_back(code);
    }
    SetItems(s.Angle, std::move(angles), std::move(angleCodes));
    Select(s.Angle, s.AnglePos);

    SetItems(s.Hemisphere, {Message(TextId::OptNorthern, lang), Message(TextId::OptSouthern, lang)}, {0, 1});
    Select(s.Hemisphere, s.HemispherePos);
  }
  RefreshSide(st, OS_SOURCE);
  RefreshSide(st, OS_TARGET);
  st.Initialised = true;
}

// ---- the rules ----

void COptionsLogic::ReadControls(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  s.CoordTypePos = Checked(s.Type, 4);
  s.ZoneWidthPos = Checked(s.Width, 2);
  if (s.Angle.Sel >= 0) s.AnglePos = s.Angle.Sel;
  s.HemispherePos = s.Hemisphere.Sel;
}

void COptionsLogic::RefreshSide(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  const CPlainString name = s.System.SelectedText();
  if (st.Initialised) ReadControls(st, side);
  if (!IsOtherName(name)) s.Ellipsoid = EllipsoidOfCoordSystem(name);

  // The height system follows the coordinate system until the user picks one.
  if (s.System.Items.empty()) {
    s.Height.Enabled = false;
  } else {
    int code = s.HeightSystem;
    if (st.DeriveHeightSystem != 0) {
      const int c = CoordSystemFromLongName(name);
      code = c == CS_ETRS89 || c == CS_BGS2005 || c == CS_BGSLAMBERT ? HS_WGS : c == CS_BESSEL ? HS_UNKNOWN : HS_BALTIC;
    }
    s.Height.Sel = -1;
    for (int k = 0; k < static_cast<int>(s.Height.Items.size()); ++k)
      if (HeightSystemFromName(s.Height.Items[k]) == code) {
        s.Height.Sel = k;
        break;
      }
    s.HeightSystem = code;
  }

  Select(s.Hemisphere, 0);
  s.HemispherePos = s.Hemisphere.Sel;
  s.Hemisphere.Enabled = SelectedSystemId(s) == CS_OTHER;
  UpdateCoordType(st, side);
}

void COptionsLogic::UpdateCoordType(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  const int lang = st.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;
  for (OptionsRadio& r : s.Type) r.Enabled = true;
  int pos = Checked(s.Type, 4);
  if (pos < 0) {
    Check(s.Type, 4, OTP_XY);
    pos = OTP_XY;
  }
  const int c = SystemOfName(s);
  if (c != CS_OTHER) {
    s.Type[OTP_CADASTRAL].Visible = c == CS_BGS2005;
    if (c != CS_BGS2005) s.Type[OTP_CADASTRAL].Checked = false;
    s.Type[OTP_XY].Text = c == CS_ETRS89 || c == CS_BGS2005 ? CoordTypeName(CT_UTM, lang) : CoordTypeName(CT_XY, lang);
    if (c == CS_1930) {
      if (s.Type[OTP_XYZ].Checked) {
        Check(s.Type, 4, OTP_XY);
        pos = OTP_XY;
      }
      s.Type[OTP_XYZ].Enabled = false;
    } else if (c == CS_1970 || c == CS_SOFIA || c == CS_NHRAO || c == CS_AEC) {
      Check(s.Type, 4, OTP_XY);
      s.Type[OTP_XY].Enabled = s.Type[OTP_BL].Enabled = s.Type[OTP_XYZ].Enabled = false;
      pos = OTP_XY;
    }
    // BGS2005 offers all four types, the cadastral one too: choosing it
    // never locks the others.
  }

  // "meters" is no angle format of geographic coordinates.
  if (pos == OTP_BL) {
    if (s.AnglePos == AF_METRES - 1) s.AnglePos = 0;
    if (s.Angle.Items.size() == 7) {
      s.Angle.Items.pop_back();
      s.Angle.Data.pop_back();
    }
  } else if (s.Angle.Items.size() == 6) {
    s.Angle.Items.push_back(AngleFormatName(AF_METRES, lang));
    s.Angle.Data.push_back(AF_METRES);
    s.AnglePos = AF_METRES - 1;
  }
  Select(s.Angle, s.AnglePos);

  ReadControls(st, side);
  s.CoordTypePos = pos;
  if (pos == OTP_XYZ) {
    s.Height.Enabled = false;
    s.Height.Sel = -1;
    for (int k = 0; k < static_cast<int>(s.Height.Items.size()); ++k)
      if (HeightSystemFromName(s.Height.Items[k]) == HS_WGS) s.Height.Sel = k;
  } else {
    s.Height.Enabled = true;
  }
  UpdateZoneWidth(st, side);
  UpdateEnables(st);
}

void COptionsLogic::UpdateZoneWidth(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  if (s.Type[OTP_XY].Checked) {
    s.Width[0].Enabled = s.Width[1].Enabled = true;
    switch (SystemOfName(s)) {
      case CS_1930:
      case CS_1970:
      case CS_SOFIA:
        Check(s.Width, 2, ZW_3DEGREE);
        s.Width[0].Enabled = s.Width[1].Enabled = false;
        break;
      case CS_ETRS89:
      case CS_BGS2005:
        Check(s.Width, 2, ZW_6DEGREE);
        s.Width[0].Enabled = s.Width[1].Enabled = false;
        break;
      case CS_OTHER:
      case CS_NHRAO:
      case CS_AEC:
        Check(s.Width, 2, -1);
        s.Width[0].Enabled = s.Width[1].Enabled = false;
        break;
      default:
        if (Checked(s.Width, 2) < 0) Check(s.Width, 2, ZW_6DEGREE);
        break;
    }
  } else {
    Check(s.Width, 2, -1);
    s.Width[0].Enabled = s.Width[1].Enabled = false;
  }
  s.ZoneWidthPos = Checked(s.Width, 2);
  FillZoneList(st, side);
}

void COptionsLogic::FillZoneList(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  const int lang = st.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;
  const int a = SelectedSystemId(s);
  const int t = CoordTypeOfPosition(s.CoordTypePos, a);
  const CPlainString text = s.Zone.Text;
  OptionsList& z = s.Zone;
  z.Enabled = true;
  s.ZoneLabelEnabled = true;
  z.Items.clear();
  z.Data.clear();
  s.ZoneLabel = ZoneFieldLabel(a, lang);
  const CPlainString autoText = FormatAutoInt(NO_VALUE, lang);
  int sel = -1;
  auto selectText = [&](int fallback) {
    sel = z.FindExact(text);
    if (sel < 0) sel = fallback;
  };

  if (a == CS_1970) {
    if (t == CT_XY) {
      for (const char* zone : kZones1970) z.Items.emplace_back(zone);
      selectText(0);
    } else {
      z.Enabled = false;
    }
  } else if ((a == CS_ETRS89 || a == CS_BGS2005) && t == CT_UTM) {
    z.Items = st.UtmZones;
    selectText(0);
  } else if (a == CS_SOFIA) {
    z.Items.emplace_back("24");
    z.Enabled = false;
    sel = 0;
  } else if (a == CS_OTHER) {
    z.Items.push_back(autoText);
    z.Enabled = false;
    sel = 0;
  } else if (a == CS_BGSLAMBERT) {
    z.Enabled = false;
  } else if (a == CS_NHRAO || a == CS_AEC) {
    z.Enabled = false;
    s.ZoneLabelEnabled = false;
  } else if (a >= 0 && t == CT_XY) {
    z.Items.push_back(autoText);
    if (s.Width[ZW_6DEGREE].Checked)
      z.Items.insert(z.Items.end(), st.Meridians6.begin(), st.Meridians6.end());
    else if (s.Width[ZW_3DEGREE].Checked)
      z.Items.insert(z.Items.end(), st.Meridians3.begin(), st.Meridians3.end());
    selectText(0);
  } else {
    z.Enabled = false;
  }
  if (z.Items.empty())
    sel = -1;
  else if (sel >= static_cast<int>(z.Items.size()))
    sel = 0;
  z.Sel = sel;
  z.Text = z.SelectedText();
}

void COptionsLogic::UpdateEnables(OptionsDialogState& st) {
  for (OptionsSideState& s : st.Side) {
    s.OffsetsEnabled = s.Type[OTP_XY].Checked;
    s.Angle.Enabled = s.Type[OTP_BL].Checked;
  }
  st.GeoidEnabled = st.Side[0].Height.SelectedText() != st.Side[1].Height.SelectedText();
}

// ---- the user's actions ----

void COptionsLogic::SelectSystem(OptionsDialogState& st, int side, int index) {
  Select(st.Side[side].System, index);
  RefreshSide(st, side);
}

void COptionsLogic::ClickCoordType(OptionsDialogState& st, int side, int position) {
  OptionsSideState& s = st.Side[side];
  if (position < 0 || position > 3 || !s.Type[position].Enabled || !s.Type[position].Visible) return;
  Check(s.Type, 4, position);
  ReadControls(st, side);
  UpdateCoordType(st, side);
}

void COptionsLogic::ClickZoneWidth(OptionsDialogState& st, int side, int position) {
  OptionsSideState& s = st.Side[side];
  if (position < 0 || position > 1 || !s.Width[position].Enabled) return;
  Check(s.Width, 2, position);
  ReadControls(st, side);
  UpdateZoneWidth(st, side);
}

void COptionsLogic::SelectHeight(OptionsDialogState& st, int side, int index) {
  OptionsSideState& s = st.Side[side];
  Select(s.Height, index);
  ReadControls(st, side);
  s.HeightSystem = HeightSystemFromName(s.Height.SelectedText());
  st.GeoidEnabled = st.Side[0].Height.SelectedText() != st.Side[1].Height.SelectedText();
  st.DeriveHeightSystem = 0;
}

void COptionsLogic::SelectAngleFormat(OptionsDialogState& st, int side, int index) {
  Select(st.Side[side].Angle, index);
  ReadControls(st, side);
}

void COptionsLogic::SelectHemisphere(OptionsDialogState& st, int side, int index) {
  Select(st.Side[side].Hemisphere, index);
  ReadControls(st, side);
}

void COptionsLogic::SelectZone(OptionsDialogState& st, int side, int index) {
  OptionsSideState& s = st.Side[side];
  Select(s.Zone, index);
  if (s.Zone.Sel >= 0) s.Zone.Text = s.Zone.SelectedText();
  s.ZoneEdited = false;
  st.TypeAhead = "";
}

void COptionsLogic::EditZoneText(OptionsDialogState& st, int side, const CPlainString& text) {
  OptionsSideState& s = st.Side[side];
  const CPlainString before = s.Zone.Text;
  const int held = s.Zone.Sel;
  s.Zone.Text = text;
  s.Zone.Sel = -1;
  const int c = SystemOfName(s);
  if (c != CS_1970 && c != CS_SOFIA && c != CS_BGS2005) {
    s.ZoneEdited = true;
    return;
  }
  // Characters added at the end extend the type-ahead; any other edit
  // starts it again from the whole text.
  if (text.GetLength() > before.GetLength() && StartsWith(text, before))
    st.TypeAhead.Append(text.Mid(before.GetLength()));
  else
    st.TypeAhead = text;
  const int k = s.Zone.FindPrefix(st.TypeAhead);
  if (k >= 0 && s.Zone.Items[k].View() == st.TypeAhead.View()) {
    s.Zone.Sel = k;
    s.Zone.Text = s.Zone.Items[k];
    st.TypeAhead = "";
  } else if (k < 0) {
    if (c != CS_BGS2005) {
      s.Zone.Sel = held;
      s.Zone.Text = held >= 0 ? s.Zone.Items[held] : before;
    }
    st.TypeAhead = "";
  }
  s.ZoneEdited = c == CS_BGS2005;
}

void COptionsLogic::LeaveZone(OptionsDialogState& st, int side) {
  OptionsSideState& s = st.Side[side];
  OptionsList& z = s.Zone;
  st.TypeAhead = "";
  if (!s.ZoneEdited) {
    if (z.Sel < 0 && !z.Items.empty()) {
      z.Sel = 0;
      z.Text = z.Items[0];
    }
    return;
  }
  s.ZoneEdited = false;
  const int k = z.FindPrefix(z.Text);
  if (k >= 0) {
    z.Sel = k;
    z.Text = z.Items[k];
    return;
  }
  z.Items.push_back(z.Text);
  z.Sel = static_cast<int>(z.Items.size()) - 1;
  const int c = SystemOfName(s);
  if (c == CS_ETRS89 || c == CS_BGS2005)
    st.UtmZones.push_back(z.Text);
  else if (s.Width[ZW_3DEGREE].Checked)
    st.Meridians3.push_back(z.Text);
  else if (s.Width[ZW_6DEGREE].Checked)
    st.Meridians6.push_back(z.Text);
}

void COptionsLogic::SetOffsetText(OptionsDialogState& st, int side, int axis, const CPlainString& text) {
  if (axis == 0 || axis == 1) st.Side[side].OffsetText[axis] = text;
}

void COptionsLogic::SetDecimalsText(OptionsDialogState& st, const CPlainString& text) { st.DecimalsText = text; }

void COptionsLogic::SetGeoidPath(OptionsDialogState& st, const std::string& path) { st.GeoidPath = path; }

// ---- OK ----

bool COptionsLogic::CheckSide(OptionsDialogState& st, int side, CPlainString* message) {
  const OptionsSideState& s = st.Side[side];
  const int lang = st.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;
  const bool source = side == OS_SOURCE;
  if (s.System.Sel < 0) {
    *message = Message(source ? TextId::OptNoSourceSystem : TextId::OptNoTargetSystem, lang);
    return false;
  }
  if (Checked(s.Type, 4) < 0) {
    *message = Message(source ? TextId::OptNoSourceType : TextId::OptNoTargetType, lang);
    return false;
  }
  if (s.Height.Sel < 0) {
    *message = Message(source ? TextId::OptNoSourceHeight : TextId::OptNoTargetHeight, lang);
    return false;
  }
  // The zone or base meridian of a plane side.
  if (s.CoordTypePos != OTP_XY || s.Zone.Sel < 0) return true;
  const CPlainString zone = s.Zone.SelectedText();
  const int n = kx::TextToInt(zone.View());
  const char* word = kx::Text(source ? TextId::OptInputWord : TextId::OptOutputWord, lang);
  switch (SystemOfName(s)) {
    case CS_ETRS89:
    case CS_BGS2005:
      if (n >= 1 && n <= 60) return true;
      message->Format(kx::Text(TextId::OptInvalidUtmZone, lang), word);
      return false;
    case CS_1930:
    case CS_1950:
    case CS_1942:
    case CS_1942_83:
    case CS_BESSEL:
      if (IsAutoText(zone) || (n >= 1 && n <= 359) || zone == "0") return true;
      message->Format(kx::Text(TextId::OptInvalidMeridian, lang), word);
      return false;
    default:
      return true;
  }
}

bool COptionsLogic::Accept(OptionsDialogState& st, CPlainString* message) {
  const int lang = st.English != 0 ? LANG_ENGLISH : LANG_BULGARIAN;
  // A zone typed but not yet settled is settled first, as leaving the field would.
  for (int side = 0; side < 2; ++side)
    if (st.Side[side].ZoneEdited) LeaveZone(st, side);
  for (int side = 0; side < 2; ++side) ReadControls(st, side);
  for (int side = 0; side < 2; ++side)
    if (!CheckSide(st, side, message)) return false;

  double offsets[2][2];
  for (int side = 0; side < 2; ++side) {
    const OptionsSideState& s = st.Side[side];
    for (int a = 0; a < 2; ++a) {
      offsets[side][a] = s.Offset[a];
      // Hidden offsets keep their values; unchanged texts keep every digit.
      if (!st.OffsetsVisible || s.OffsetText[a] == s.OffsetShown[a]) continue;
      if (!ParseOffset(s.OffsetText[a], &offsets[side][a])) {
        *message = Message(TextId::OptBadOffset, lang);
        return false;
      }
    }
  }
  int decimals = 0;
  if (!ParseDecimals(st.DecimalsText, &decimals)) {
    *message = Message(TextId::OptBadDecimals, lang);
    return false;
  }

  for (int side = 0; side < 2; ++side) {
    OptionsSideState& s = st.Side[side];
    s.SystemId = SelectedSystemId(s);
    s.HeightSystem = HeightSystemFromName(s.Height.SelectedText());
    for (int a = 0; a < 2; ++a) s.Offset[a] = offsets[side][a];
  }
  st.GeoidPath.erase(st.GeoidPath.find_last_not_of(" \t\r\n") + 1);
  st.Decimals = decimals;
  *message = "";
  return true;
}

void COptionsLogic::Store(const OptionsDialogState& st, TransformSettings& b) {
  // A path, whole; '\' separators become '/' as in every path the program
  // takes from text.
  std::string geoid = st.GeoidPath;
  for (char& c : geoid)
    if (c == '\\') c = '/';
  b.GeoidModelFile = geoid;
  for (int i = 0; i < 2; ++i) {
    const OptionsSideState& s = st.Side[i];
    DialogSide& o = i == 0 ? b.source : b.target;
    o.offsetX = s.Offset[0];
    o.offsetY = s.Offset[1];
    o.system = s.SystemId;
    o.heightSystem = s.HeightSystem;
    o.hemisphere = HemisphereFromName(s.Hemisphere.SelectedText());
    o.ellipsoid = EllipsoidCodeFromName(s.Ellipsoid);
    o.zone = ParseAutoInt(s.Zone.Text);
    o.extraNames = s.ExtraNames;
    const int width = Checked(s.Width, 2);
    o.zoneWidth = width >= 0 ? width : ZW_UNKNOWN;
    o.type = CoordTypeOfPosition(Checked(s.Type, 4), s.SystemId);
    o.angleFormat = AngleFormatFromName(s.Angle.SelectedText());
  }
  b.DeriveHeightSystem = st.DeriveHeightSystem;
  b.Decimals = st.Decimals;
  b.UtmZones = st.UtmZones;
  b.Meridians3 = st.Meridians3;
  b.Meridians6 = st.Meridians6;
}
