// Another process on a profile's sync database, for the store's tests of several processes:
//   kurno_store_rows DIRECTORY [UUID]
// Opens the database in DIRECTORY, commits a history change UUID when one is given, then prints
// "row " and the uuid of every history change it reads, one a line, closes and exits with 0. A
// failure is printed to standard error and exits with 1. Log lines go to standard output too.

#include <exception>
#include <iostream>
#include <string>

#include "sync/store/db/database.h"

namespace {

int run(const std::string& directory, const char* uuid) {
    com::kurno::sync::data::db::Database database;
    auto sync = database.open("profile_sync.db", directory);
    if (uuid != nullptr) sync->historyQueries().insert(uuid, "{}", 0, false);
    for (const auto& change : sync->historyQueries().getAll().executeAsList()) {
        std::cout << "row " << change.uuid() << "\n";
    }
    std::cout.flush();
    database.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: kurno_store_rows DIRECTORY [UUID]\n";
        return 1;
    }
    try {
        return run(argv[1], argc == 3 ? argv[2] : nullptr);
    } catch (const std::exception& error) {
        std::cerr << "failed: " << error.what() << "\n";
        return 1;
    }
}
