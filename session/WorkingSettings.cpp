#include "session/WorkingSettings.h"

#include "engine/Vocabulary.h"
#include "session/TransformSettings.h"

void WorkingToDialog(const WorkingSettings& working, TransformSettings& dialog) {
  const WorkingSide& src = working.source;
  const WorkingSide& dst = working.target;
  dialog.GeoidModelFile = working.geoidModelFile;
  dialog.SourceSystem = src.system;
  dialog.TargetSystem = dst.system;
  dialog.SourceEllipsoid = EllipsoidCodeFromName(src.ellipsoid);
  dialog.TargetEllipsoid = EllipsoidCodeFromName(dst.ellipsoid);
  dialog.SourceZone = src.zone;
  dialog.TargetZone = dst.zone;
  dialog.SourceZoneWidth = src.zoneWidth;
  dialog.TargetZoneWidth = dst.zoneWidth;
  dialog.SourceCoordType = src.type;
  dialog.TargetCoordType = dst.type;
  dialog.SourceHeightSystem = src.heightSystem;
  dialog.TargetHeightSystem = dst.heightSystem;
  dialog.SourceExtraNames = src.extraNames;
  dialog.TargetExtraNames = dst.extraNames;
  dialog.SourceOffsetX = src.offsetX;
  dialog.SourceOffsetY = src.offsetY;
  dialog.TargetOffsetX = dst.offsetX;
  dialog.TargetOffsetY = dst.offsetY;
  dialog.Decimals = working.decimals;
  dialog.SourceAngleFormat = src.angleFormat;
  dialog.TargetAngleFormat = dst.angleFormat;
  dialog.SourceHemisphere = src.hemisphere;
  dialog.TargetHemisphere = dst.hemisphere;
}

void WorkingFromDialog(const TransformSettings& dialog, int language, WorkingSettings& working) {
  WorkingSide& src = working.source;
  WorkingSide& dst = working.target;
  working.geoidModelFile = dialog.GeoidModelFile;
  src.offsetX = dialog.SourceOffsetX;
  src.offsetY = dialog.SourceOffsetY;
  dst.offsetX = dialog.TargetOffsetX;
  dst.offsetY = dialog.TargetOffsetY;
  src.system = dialog.SourceSystem;
  dst.system = dialog.TargetSystem;
  src.additional = dialog.SourceSystem >= 1000 ? 1 : 0;
  dst.additional = dialog.TargetSystem >= 1000 ? 1 : 0;
  src.heightSystem = dialog.SourceHeightSystem;
  dst.heightSystem = dialog.TargetHeightSystem;
  src.hemisphere = dialog.SourceHemisphere;
  dst.hemisphere = dialog.TargetHemisphere;
  src.ellipsoid = EllipsoidName(dialog.SourceEllipsoid, language);
  dst.ellipsoid = EllipsoidName(dialog.TargetEllipsoid, language);
  src.zone = dialog.SourceZone;
  dst.zone = dialog.TargetZone;
  src.zoneWidth = dialog.SourceZoneWidth;
  dst.zoneWidth = dialog.TargetZoneWidth;
  src.type = dialog.SourceCoordType;
  dst.type = dialog.TargetCoordType;
  working.decimals = dialog.Decimals;
  src.angleFormat = dialog.SourceAngleFormat;
  dst.angleFormat = dialog.TargetAngleFormat;
  src.extraNames = dialog.SourceExtraNames;
  dst.extraNames = dialog.TargetExtraNames;
}
