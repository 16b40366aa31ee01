// The player's own files in the browser: a progress file goes out as a download (a Blob and an
// <a download>), and comes in through a file picker (<input type=file>, "#glacimo-import"); the
// page reads the chosen file and hands its contents over, and the game takes them on a later
// frame, so nothing waits for the player.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/web/web_platform.hpp"

namespace glacimo {

namespace {

std::optional<OutsideFile> g_incoming;  // what the page handed over, once

}  // namespace

// clang-format off
// The name the download takes: "<stem>-YYYY-MM-DD.txt" by the local calendar.
EM_JS(void, js_download_text, (const char* stem_c, const char* data, int size, char* name_out), {
  var d = new Date();
  var two = function(n) { return (n < 10 ? '0' : '') + n; };
  var name = UTF8ToString(stem_c) + '-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' +
             two(d.getDate()) + '.txt';
  var blob = new Blob([HEAPU8.slice(data, data + size)], {type : 'text/plain'});
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  document.body.removeChild(a);
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  stringToUTF8(name, name_out, 64);
});

// Opens the picker (made once, kept in the page); a file over max_bytes is not read.
EM_JS(void, js_pick_file, (int max_bytes), {
  var input = document.getElementById('glacimo-import');
  if (!input) {
    input = document.createElement('input');
    input.type = 'file';
    input.id = 'glacimo-import';
    input.accept = '.txt,text/plain';
    input.style.display = 'none';
    document.body.appendChild(input);
    input.addEventListener('change', function() {
      var file = input.files && input.files[0];
      input.value = '';
      if (!file) return;
      var hand = function(bytes, problem) {
        var text = function(t) {
          var size = lengthBytesUTF8(t) + 1, at = _malloc(size);
          stringToUTF8(t, at, size);
          return at;
        };
        var name = text(file.name);
        var why = text(problem);
        var at = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, at);
        _glacimo_web_file_arrived(name, at, bytes.length, why);
        _free(name);
        _free(why);
        _free(at);
      };
      if (file.size > input.glacimoMost) {
        hand(new Uint8Array(0), 'is larger than ' + Math.floor(input.glacimoMost / 1048576) + ' MB');
        return;
      }
      file.arrayBuffer().then(function(b) { hand(new Uint8Array(b), ''); },
                              function() { hand(new Uint8Array(0), 'cannot be read'); });
    });
  }
  input.glacimoMost = max_bytes;
  input.click();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_web_file_arrived(const char* name, const char* data,
                                                              int size, const char* problem) {
  OutsideFile file;
  file.name = name;
  file.problem = problem;
  if (file.problem.empty()) file.contents.assign(data, std::size_t(size));
  file.picked = true;
  g_incoming = std::move(file);
}

ShareResult WebPlatform::save_outside_file(std::string_view stem, std::string_view contents) {
  char name[64] = {};
  const std::string stem_text(stem);
  js_download_text(stem_text.c_str(), contents.data(), int(contents.size()), name);
  return {true, std::string("Your progress is downloading as ") + name + "."};
}

bool WebPlatform::pick_outside_file(std::size_t max_bytes) {
  js_pick_file(int(max_bytes));
  return true;
}

bool WebPlatform::has_incoming_file() const { return g_incoming.has_value(); }

std::optional<OutsideFile> WebPlatform::take_incoming_file(std::size_t max_bytes) {
  std::optional<OutsideFile> file = std::move(g_incoming);
  g_incoming.reset();
  if (file && file->contents.size() > max_bytes) {
    file->contents.clear();
    file->problem = "is larger than " + std::to_string(max_bytes >> 20) + " MB";
  }
  return file;
}

}  // namespace glacimo
