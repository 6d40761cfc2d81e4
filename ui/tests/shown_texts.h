#pragma once
// The texts the user interface shows, found by a marker they hold, with the format each is shown in.

#include <QString>
#include <vector>

class QObject;

namespace kurno::qt::testing {

struct ShownText {
    QString text;
    int format = -1;  // the item's textFormat
};

// Every text item under the object, through both its children and its visual children, whose text
// holds the marker. Runs on the GUI thread.
void collectTexts(QObject* object, const QString& marker, std::vector<ShownText>& found);

}  // namespace kurno::qt::testing
