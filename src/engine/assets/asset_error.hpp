// The one error that stops start-up: a malformed asset file, named with its line and fault.
#pragma once

#include <stdexcept>
#include <string>

namespace glacimo {

struct AssetError : std::runtime_error {
  AssetError(std::string file, int line, std::string fault)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + fault),
        file(std::move(file)),
        line(line),
        fault(std::move(fault)) {}
  std::string file;
  int line;
  std::string fault;
};

}  // namespace glacimo
