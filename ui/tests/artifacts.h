#pragma once
// Pictures a run keeps for CI: in KURNO_UI_ARTIFACTS, else in the working directory.

#include <QString>
#include <string>

namespace kurno::qt::testing {

struct Screenshot;

// The file of that name in the artifacts directory, which is made when missing.
QString artifactPath(const std::string& name);
// Writes the picture as PNG; false when it could not be written.
bool savePng(const Screenshot& shot, const QString& path);

}  // namespace kurno::qt::testing
