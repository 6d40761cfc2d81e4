#include "sync/store/sql/database_files.h"

#include <unistd.h>

namespace com::kurno::sync::store::sql {

void removeDatabaseFiles(const std::string& databasePath) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        ::unlink((databasePath + suffix).c_str());
    }
}

}  // namespace com::kurno::sync::store::sql
