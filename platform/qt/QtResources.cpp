// SPDX-License-Identifier: MIT
#include "Backend.h"

#include <QFile>

// Data is built into the program as Qt resources under :/udplamp/.
std::string backend::loadResource(std::string_view name)
{
    QFile file(QStringLiteral(":/udplamp/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Resource '" + std::string(name) + "' not found");
    QByteArray data = file.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}
