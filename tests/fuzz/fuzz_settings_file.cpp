// The settings file's reader on any bytes: every member it sets stays in its
// range, and what the writer makes of them reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/AppState.h"
#include "session/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  COrbiqAppState app;
  app.engbul = 0;
  app.str_suffix = "_tr";
  ApplySettingsText(app, text);
  if (app.engbul != 0 && app.engbul != 1) std::abort();
  if (app.folder_suffix < 0 || app.folder_suffix > 2) std::abort();
  if (app.WKTFormat < -1 || app.WKTFormat > 3) std::abort();
  if (app.Previous_trans > 1) std::abort();
  if (app.suffix != 0 || app.str_suffix != "_tr") std::abort();

  const std::string written = SettingsText(app);
  COrbiqAppState back;
  back.engbul = 0;
  back.str_suffix = "_tr";
  ApplySettingsText(back, written);
  if (SettingsText(back) != written) std::abort();
  return 0;
}
