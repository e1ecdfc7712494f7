#include "session/WorkingSettings.h"

#include "engine/Vocabulary.h"
#include "session/TransformSettings.h"

namespace {

void SideToDialog(const WorkingSide& working, DialogSide& dialog) {
  static_cast<Location&>(dialog) = working;
  dialog.ellipsoid = EllipsoidCodeFromName(working.ellipsoid);
  dialog.hemisphere = working.hemisphere;
  dialog.offsetX = working.offsetX;
  dialog.offsetY = working.offsetY;
  dialog.angleFormat = working.angleFormat;
  dialog.extraNames = working.extraNames;
}

void SideFromDialog(const DialogSide& dialog, int language, WorkingSide& working) {
  static_cast<Location&>(working) = dialog;
  working.additional = dialog.system >= 1000 ? 1 : 0;
  working.ellipsoid = EllipsoidName(dialog.ellipsoid, language);
  working.hemisphere = dialog.hemisphere;
  working.offsetX = dialog.offsetX;
  working.offsetY = dialog.offsetY;
  working.angleFormat = dialog.angleFormat;
  working.extraNames = dialog.extraNames;
}

}  // namespace

void WorkingToDialog(const WorkingSettings& working, TransformSettings& dialog) {
  dialog.GeoidModelFile = working.geoidModelFile;
  dialog.Decimals = working.decimals;
  SideToDialog(working.source, dialog.source);
  SideToDialog(working.target, dialog.target);
}

void WorkingFromDialog(const TransformSettings& dialog, int language, WorkingSettings& working) {
  working.geoidModelFile = dialog.GeoidModelFile;
  working.decimals = dialog.Decimals;
  SideFromDialog(dialog.source, language, working.source);
  SideFromDialog(dialog.target, language, working.target);
}
