// SPDX-License-Identifier: MIT
#include "Backend.h"
#include "QtText.h"

#include <QFile>

// Data is built into the program as Qt resources under :/udplamp/.
std::string backend::loadResource(std::string_view name)
{
    QFile file(QStringLiteral(":/udplamp/") + utf8ToQString(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Resource '" + std::string(name) + "' not found");
    QByteArray data = file.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}
