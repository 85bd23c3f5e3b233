#include <QDir>
#include <gtest/gtest.h>

// The year folder the build lays out, as it is installed: the templates and tables the program
// reads, and no journal or half-made file of the tools that made them.
TEST(CarpetaAnyo, SoloLoQueElProgramaLee) {
    const QDir anyo(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA));
    for (const char* plantilla : {"_GEN16.MDB", "_RUK16.MDB", "_LEGAL16.MDB"})
        EXPECT_TRUE(anyo.exists(QString::fromLatin1(plantilla))) << plantilla;
    EXPECT_EQ(anyo.entryList({QStringLiteral("*-journal"), QStringLiteral("*.nuevo")},
                             QDir::Files | QDir::Hidden),
              QStringList{});
}
