// The catalogue of transitions between national coordinate systems, the
// route table that chains them between every pair of systems, the settings
// that choose each transition's parameter set and method, and the reader of
// "sysparamfile.cfg" that overrides the defaults of both.
//
// Each engine (Transform) owns its tables, filled when it initialises. The
// point functions read the tables in use: those of the engine that last
// initialised or was activated, or the built-in ones that tests set.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Types.h"
#include "platform/PlainString.h"

// ---- transitions ----

struct TransitionInfo {
  int id;               // TR_30_50 .. TR_AEC_1970
  const char* name;     // "TR_50_42"
  const char* section;  // section name in the parameter file, "[TR_50_42]"
  int from;             // CoordSystem the transition starts in
  int to;               // CoordSystem it ends in
  int methodCount;      // methods 0 .. methodCount - 1 exist
};

// The catalogue entry of a step id, by its absolute value; null for 0, 99
// and anything beyond 16.
const TransitionInfo* FindTransition(int stepId);
// True when the transition of the step id has a formula for the method.
bool IsKnownTransitionMethod(int stepId, int method);

// Name of the step's transition ("TR_4283_WGS84" for 7 and -7); "" for 0, 99
// and anything beyond 16.
CPlainString GetTransitionName(int stepId);
// The name of a step id 1 to 16 in "[%s]" (kind 0), "'%s'" (kind 1) or
// double quotes (kind 2); any other id gives empty quotes ("[]"), any other
// kind "".
CPlainString GetTransitionDisplayName(int stepId, int kind);

// ---- routes ----

struct RouteVariant {
  std::uint64_t stepCount;
  const int* steps;  // TransitionStep ids in the order they run
};

struct RouteEntry {
  std::uint64_t variantCount;  // 0: the pair has no route
  int source;
  int target;
  int selected;  // index of the variant in use
  const RouteVariant* variants;
};

constexpr int kRouteTableSize = kCoordSystemCount * kCoordSystemCount;

// Entry source * 13 + target.
extern RouteEntry RouteTable[kRouteTableSize];

// Fills every entry with its routes and default variant; returns 0.
int BuildRouteTable();
void BuildRouteEntry(int source, int target);
// Empties every entry (no routes until the table is built again).
void FreeRouteTable();

// Index of the entry for the pair, -1 when the pair has no route (or an id
// is outside 0 to 12).
int FindRoute(int source, int target);

// ---- transition settings ----

struct TransitionSetting {
  int set;     // parameter set
  int method;  // formula
};

// Record id - 1 for transition id.
extern TransitionSetting TransitionSettings[kTransitionCount];

// The built-in settings: set 0 and method 0 everywhere, but set 2 for
// TR_Bessel_WGS84 and set 6 for TR_4283_BGS2005.
void ResetTransitionSettings();

// Resets the settings to the defaults, then reads the parameter file of the
// folder. Refused values are written to `logFile` when it is not empty.
void LoadTransitionSettings(const CPlainString& paramFolder, const CPlainString& logFile = CPlainString());

// Reads "sysparamfile.cfg" in the folder (the current folder when the folder
// is empty) over the current tables. False when it cannot be opened; both
// tables then keep what they hold.
bool ReadSysParamFile(const CPlainString& paramFolder, const CPlainString& logFile = CPlainString());

// Applies the text of a parameter file to the current tables.
void ApplySysParamText(std::string_view text, const CPlainString& logFile = CPlainString());

// Rebuilds the route table and resets the settings: the built-in state,
// as without a parameter file. Tests start from it.
void ResetRouteTables();

// ---- the tables of one engine ----

// A copy of a route table and its transition settings.
struct RouteTables {
  RouteEntry entries[kRouteTableSize];
  TransitionSetting settings[kTransitionCount];
};

// The tables in use, copied out.
void SaveRouteTables(RouteTables* tables);
// Puts a copy of the tables in use.
void UseRouteTables(const RouteTables& tables);
