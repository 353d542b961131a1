#include "window/fonts.h"

#include <QApplication>

namespace yanchuan::fonts {

void SetUpFonts()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QString::fromUtf8(kSimSun), {serif});
    QFont::insertSubstitutions(QString::fromUtf8(kSong), {serif});
    QFont::insertSubstitutions(QString::fromUtf8(kYaHei), {sans});
    // The clock label asks for it in bold: the stand-in for a heavy display face.
    QFont::insertSubstitutions(QString::fromUtf8(kStencil), {sans});
    QApplication::setFont(FaceAt(kDefaultFace, kDefaultPixelSize));
}

QFont FaceAt(const char* face, int pixelSize)
{
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace yanchuan::fonts
