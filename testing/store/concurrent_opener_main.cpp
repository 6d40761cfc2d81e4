// One of several processes that open the same sync database at once, for the store's tests:
//   kurno_store_opener DIRECTORY LABEL ROWS START_FD
// Waits until START_FD reaches its end (the test closes the other end to release every opener at
// the same moment), opens the database in DIRECTORY, commits ROWS history changes whose uuids
// begin with LABEL, one statement each, reads them back and exits with 0. A failure is printed
// to standard error and exits with 1. Log lines go to standard output, where the test reads them.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>

#include "sync/store/db/database.h"

namespace {

void waitForStart(int fd) {
    char ignored = 0;
    while (::read(fd, &ignored, 1) > 0) {}
    ::close(fd);
}

int run(const std::string& directory, const std::string& label, int rows) {
    com::kurno::sync::data::db::Database database;
    auto sync = database.open("profile_sync.db", directory);
    for (int row = 0; row < rows; ++row) {
        sync->historyQueries().insert(label + "-" + std::to_string(row), "{}", row, false);
    }
    int mine = 0;
    for (const auto& change : sync->historyQueries().getAll().executeAsList()) {
        if (change.uuid().starts_with(label + "-")) ++mine;
    }
    if (mine != rows) {
        std::cerr << label << " reads back " << mine << " of its " << rows << " rows\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: kurno_store_opener DIRECTORY LABEL ROWS START_FD\n";
        return 1;
    }
    try {
        waitForStart(std::stoi(argv[4]));
        return run(argv[1], argv[2], std::stoi(argv[3]));
    } catch (const std::exception& error) {
        std::cerr << argv[2] << " failed: " << error.what() << "\n";
        return 1;
    }
}
