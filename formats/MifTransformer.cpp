#include "formats/MifTransformer.h"

#include "formats/MifLibrary.h"

namespace {

const char* const kBlockStart = "***----------------***\n";
const char* const kBlockEnd = "----------------------\n";

bool IsValidPoint(double x, double y) { return x != -1 && y != -1; }

void LogRow(MifErrorLog* log, long long row, const CPlainString& what) {
  if (!log || !log->IsOpen()) return;
  CPlainString text = what;
  text.TrimLeft("\r\n");  // the name's clauses start on a line of their own
  CPlainString s;
  log->Write(kBlockStart);
  s.Format("Error in row %lld\n%s\n", row, text.c_str());
  log->Write(s);
  log->Write(kBlockEnd);
}

}  // namespace

void MifBounds::Add(double x, double y) {
  if (!set) {
    minX = maxX = x;
    minY = maxY = y;
    set = true;
    return;
  }
  if (x < minX) minX = x;
  if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  if (y > maxY) maxY = y;
}

int TransformMifObjects(MifLibrary& mif, TransformPointFunc point, void* data, MifErrorLog* log,
                        MifBounds* bounds) {
  int result = 1;
  int failures = 0;
  long long row = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int type = 0;
  CPlainString name;
  while (failures <= kMifMaxFailures && mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type)) {
    ++row;
    const bool hasPoints = type >= 1 && type <= kMifLastPointType;
    if (type == 2 || type == 3) {
      double h = 0;
      if (!point || point(&x2, &y2, &h, data) != 0) {
        x2 = y2 = -1;
        result = 0;
        ++failures;
        LogRow(log, row, name);
      }
    }
    if (hasPoints) {
      double h = 0;  // every point starts from height 0
      if (!point || point(&x1, &y1, &h, data) != 0) {
        x1 = y1 = -1;
        result = 0;
        ++failures;
      }
    }
    if (!mif.WriteObject(type, name, x1, y1, x2, y2)) {
      // An object the library cannot write (it went out as "None"), or a
      // write error.
      result = 0;
      ++failures;
      LogRow(log, row, name);
    }
    if (bounds && hasPoints) {
      if (IsValidPoint(x1, y1)) bounds->Add(x1, y1);
      if (type >= 2 && IsValidPoint(x2, y2)) bounds->Add(x2, y2);
    }
  }
  if (mif.ReadError()) {
    result = 0;
    LogRow(log, row + 1, CPlainString("The MIF body cannot be read"));
  }
  return result;
}

int RunMifFile(const MifFileRun& run, const CPlainString& input, const CPlainString& output) {
  MifLibrary mif;
  mif.Init(run.libraryPath);
  if (!mif.IsLoaded()) {
    if (run.message) {
      run.message(run.english ? CPlainString("The program is not installed properly and you don't have "
                                             "functionality to transform MIF files")
                              : CPlainString(u8"Програмата не е инсталирана правилно и вие нямате "
                                             u8"функционалност за трансформиране на MIF файлове"_cp),
                  run.english ? CPlainString("Kartovex") : CPlainString(u8"Картовекс"_cp));
    }
    return 0;
  }
  if (!mif.OpenInput(input) || !mif.CreateOutput(output)) {
    mif.Free();
    return 0;
  }
  MifErrorLog log;
  if (run.logging) log.Open(run.logFile, output);
  MifBounds bounds;
  int result = TransformMifObjects(mif, run.point, run.pointData, &log, &bounds);
  if (!mif.CopyMid(input, output)) {
    if (run.message) {
      // The input before the last '.' of its file name.
      CPlainString source = input;
      int dot = source.ReverseFind('.');
      int sep = -1;
      for (int i = source.GetLength() - 1; i >= 0; --i) {
        char c = source.GetAt(i);
        if (c == '/' || c == '\\') {
          sep = i;
          break;
        }
      }
      if (dot > sep) source = source.Left(dot);
      run.message(CPlainString("Failed copying ") + source + ".mid", CPlainString("Ploteria"));
    }
  }
  const int zone = run.targetZone ? *run.targetZone : 0;
  if (!mif.Close(run.targetSystem, run.targetType, run.targetZoneWidth, zone, bounds.minX, bounds.minY,
                 bounds.maxX, bounds.maxY, run.decimals))
    result = 0;
  log.Close();
  mif.Free();
  return result;
}
