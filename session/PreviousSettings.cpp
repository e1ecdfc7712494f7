#include "session/PreviousSettings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Vocabulary.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/ViewCore.h"

namespace {

CPlainString SideLine(const WorkingSide& s) {
  CPlainString line;
  line.Format("%d;%d;%d;%d;%d;%d;%d;%d;%d\n", s.system, s.type, s.zoneWidth, s.zone, EllipsoidCodeFromName(s.ellipsoid),
              s.heightSystem, s.hemisphere, s.additional ? 1 : 0, s.angleFormat);
  return line;
}

int Integer(const CPlainString& text) {
  long long value = 0;
  kx::ParseInteger(text.View(), &value);
  return static_cast<int>(value);
}

// The line's fields: at most 255 characters, trimmed, split at ';'.
void Fields(std::string line, TokenArray& fields) {
  if (line.size() > 255) line.resize(255);
  CPlainString text(std::string_view{line});
  text.Trim(" \t\n\r");
  fields.RemoveAll();
  SplitIntoList(text, CPlainString(";"), fields);
}

void ReadSide(const TokenArray& f, WorkingSide& s, int language) {
  s.system = Integer(*f.GetAt(0));
  s.type = Integer(*f.GetAt(1));
  s.zoneWidth = Integer(*f.GetAt(2));
  s.zone = Integer(*f.GetAt(3));
  s.ellipsoid = EllipsoidName(Integer(*f.GetAt(4)), language);
  s.heightSystem = Integer(*f.GetAt(5));
  s.hemisphere = Integer(*f.GetAt(6));
  s.additional = Integer(*f.GetAt(7)) == 1 ? 1 : 0;
  s.angleFormat = Integer(*f.GetAt(8));
}

}  // namespace

bool WritePreviousSettings(const CPlainString& path, const COrbiqViewCore& view) {
  if (path.IsEmpty()) return false;
  const WorkingSettings& settings = view.Settings();
  std::string text = std::string(SideLine(settings.source).View()) + std::string(SideLine(settings.target).View());
  for (const FileRowRecord& r : view.Rows().Rows()) {
    const std::string output = kx::SettingsTextFromPath(r.OutputPath);
    CPlainString line;
    line.Format("%d;%d;%d;%d;%s;%s", r.InputSwap, r.OutputSwap, r.InputFormat, r.OutputFormat,
                kx::SettingsTextFromPath(r.InputPath).c_str(), output.c_str());
    text += line.View();
    // The reader trims a line's end: an output path ending in a blank or a tab
    // keeps it behind a closing ';', which the reader's split ignores.
    if (!output.empty() && (output.back() == ' ' || output.back() == '\t')) text += ';';
    text += '\n';
  }
  kx::AtomicFile file;
  const std::filesystem::path target = kx::PathFromText(path.View());
  if (!file.Create(target)) return false;
  std::FILE* f = std::fopen(file.TempPath().c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) return false;
  return file.Commit();
}

bool ReadPreviousSettings(const CPlainString& path, COrbiqViewCore& view) {
  if (path.IsEmpty()) return false;
  std::FILE* f = std::fopen(kx::PathFromText(path.View()).c_str(), "rb");
  if (!f) return false;
  const int language = view.App() ? view.App()->engbul : 1;
  std::string line;
  TokenArray fields;
  int lineNumber = 0;
  bool ok = true;
  auto readLine = [&]() {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
      line.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    return !line.empty();
  };
  while (readLine()) {
    Fields(line, fields);
    ++lineNumber;
    if (lineNumber <= 2) {
      if (fields.GetCount() != 9) {
        ok = false;
        break;
      }
      WorkingSettings settings = view.Settings();
      ReadSide(fields, lineNumber == 1 ? settings.source : settings.target, language);
      view.SetSettings(settings);
      if (lineNumber == 2) view.Rows().Clear();
      continue;
    }
    if (fields.GetCount() != 6) continue;
    FileRowRecord row;
    row.InputSwap = Integer(*fields.GetAt(0));
    row.OutputSwap = Integer(*fields.GetAt(1));
    row.InputFormat = Integer(*fields.GetAt(2));
    row.OutputFormat = Integer(*fields.GetAt(3));
    // The names become paths here, where they enter.
    row.InputPath = kx::PathFromSettingsText(fields.GetAt(4)->View());
    row.OutputPath = kx::PathFromSettingsText(fields.GetAt(5)->View());
    // A whole-name mark with no name is no name, as an empty field is.
    if (row.InputPath.empty() || row.OutputPath.empty()) continue;
    view.Rows().Add(row);
  }
  std::fclose(f);
  return ok && lineNumber >= 2;
}
