/*
 * Recursively gathers each text that holds the marker, with its textFormat, from an object's
 * QObject children and its visual children.
 */
#include "ui/tests/shown_texts.h"

#include <QQuickItem>
#include <QVariant>

namespace kurno::qt::testing {

void collectTexts(QObject* object, const QString& marker, std::vector<ShownText>& found) {
    if (!object) return;
    const QVariant text = object->property("text");
    const QVariant format = object->property("textFormat");
    if (format.isValid() && text.toString().contains(marker))
        found.push_back({text.toString(), format.toInt()});
    for (QObject* child : object->children())
        collectTexts(child, marker, found);
    // Visual children whose QObject parent is this object were already walked through children(),
    // so only the others are visited here.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            if (child->parent() != object) collectTexts(child, marker, found);
    }
}

}  // namespace kurno::qt::testing
