#pragma once
// The rows that the program wrote during a soak, read back from every
// measurement file under its Documents folder and checked one by one.

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kqvx::test {

struct SoakRows {
  std::size_t files = 0;
  std::size_t rows = 0;
  std::map<std::string, std::size_t> rowsPerIav;  // IAV as the rows write it
  std::size_t faulty = 0;                         // files and rows with something wrong
  std::vector<std::string> faults;                // what is wrong, for the first of them
};

// Every file must end in a line end and begin with the two header lines; every
// row must hold 28 fields of the right forms, with an IAV among `iavTexts`
// (the values that the simulator served, as the row writes them).
SoakRows ReadSoakRows(const std::filesystem::path& documents,
                      const std::set<std::string>& iavTexts);

}  // namespace kqvx::test
