#include "platform/ini/ini.h"

#include "apoyo/apoyo.h"
#include "apoyo/tabla_cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

using ::testing::ElementsAre;

namespace {

class Ini : public ::testing::Test {
protected:
    void escribir(const QString& nombre, const QByteArray& bytes) {
        QFile f(dir_.ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray leer(const QString& nombre) const {
        QFile f(dir_.ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    QString ruta(const QString& nombre) const { return dir_.ruta(nombre); }
    // Owner, group and others; the "user" bits only repeat the owner's for us.
    static QFile::Permissions modo(const QString& f) {
        return QFile::permissions(f) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    DirectorioPrueba dir_;
};

} // namespace

// How a value is found and what is answered for it.
TEST_F(Ini, LecturaComoWindows) {
    escribir("a.ini", "; cabecera=no es clave\r\n"
                      "Suelta=antes de toda seccion\r\n"
                      "[General]\r\n"
                      "  Blancos  =   valor con blancos   \r\n"
                      "Dobles=\"  entre comillas\"\r\n"
                      "Simples='x'\r\n"
                      "BlancosDentro=  \"ABC  \"  \r\n"
                      "SimplesConBlancos=' x '\r\n"
                      "Anidadas=\"'x'\"\r\n"
                      "Invertidas='\"x'\"\r\n"
                      "Desparejas=\"abc'\r\n"
                      "SoloUna=\"\r\n"
                      "Vacia=\r\n"
                      "SinIgual\r\n"
                      ";Comentada=no\r\n"
                      "Repetida=primera\r\n"
                      "Repetida=segunda\r\n"
                      "Cruda=%PATH% \\n \"a\" b\r\n"
                      "[ Otra ] ; comentario\r\n"
                      "Blancos=de otra\r\n"
                      "[GENERAL]\r\n"
                      "Escondida=la segunda seccion no se lee\r\n");
    struct Caso { const char* seccion; const char* clave; const char* esperado; };
    const Caso casos[] = {
        {"General", "Blancos", "valor con blancos"},
        {"  general ", " BLANCOS", "valor con blancos"},
        {"General", "Dobles", "  entre comillas"},
        {"General", "Simples", "x"},
        {"General", "BlancosDentro", "ABC  "},
        {"General", "SimplesConBlancos", " x "},
        {"General", "Anidadas", "'x'"},
        {"General", "Invertidas", "'\"x'\""},
        {"General", "Desparejas", "\"abc'"},
        {"General", "SoloUna", "\""},
        {"General", "Vacia", ""},
        {"General", "SinIgual", ""},
        {"General", "Comentada", ""},
        {"General", ";Comentada", ""},
        {"General", "Repetida", "primera"},
        {"General", "Cruda", "%PATH% \\n \"a\" b"},
        {"General", "Suelta", ""},
        {"General", "Escondida", ""},
        {"otra", "blancos", "de otra"},
        {"Otra", "Dobles", ""},
        {"Falta", "Blancos", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("[%1] %2").arg(c.seccion, c.clave).toStdString());
        EXPECT_EQ(LeerIni(ruta("a.ini"), c.seccion, c.clave), QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(LeerIni(ruta("no-existe.ini"), "General", "Blancos"), QString());
    EXPECT_THAT(SeccionesIni(ruta("a.ini")), ElementsAre("General", "Otra"));
    EXPECT_THAT(ClavesIni(ruta("a.ini"), "general"),
                ElementsAre("Blancos", "Dobles", "Simples", "BlancosDentro", "SimplesConBlancos",
                            "Anidadas", "Invertidas", "Desparejas", "SoloUna", "Vacia", "Repetida",
                            "Cruda"));
    EXPECT_TRUE(ClavesIni(ruta("a.ini"), "Falta").isEmpty());
}

// 249 characters through LeerIni, 9999 through LeerIniLargo, trailing blanks of the cut removed.
TEST_F(Ini, Longitudes) {
    const QByteArray de300 = QByteArray(300, 'x');
    const QByteArray blancoAlCorte = QByteArray(247, 'a') + "   b";
    escribir("l.ini", "[L]\nTrescientos=" + de300 + "\nCorte=" + blancoAlCorte +
                          "\nEnorme=" + QByteArray(12000, 'z') + "\n");
    EXPECT_EQ(LeerIni(ruta("l.ini"), "L", "Trescientos"), QString(249, u'x'));
    EXPECT_EQ(LeerIniLargo(ruta("l.ini"), "L", "Trescientos"), QString(300, u'x'));
    EXPECT_EQ(LeerIni(ruta("l.ini"), "L", "Corte"), QString(247, u'a'));
    EXPECT_EQ(LeerIniLargo(ruta("l.ini"), "L", "Enorme").size(), 9999);
}

// A new file: Windows-1252, CRLF, readable by its owner only; the value trimmed, an empty value
// kept as "clave=".
TEST_F(Ini, GrabarCreaElFichero) {
    const QString f = ruta("nuevo.ini");
    ASSERT_TRUE(GrabarIni(f, "General", "Nombre", QString::fromUtf8("  Año  ")));
    ASSERT_TRUE(GrabarIni(f, "General", "Vacia", "   "));
    EXPECT_EQ(leer("nuevo.ini"), QByteArray("[General]\r\nNombre=A\xF1o\r\nVacia=\r\n"));
    EXPECT_EQ(LeerIni(f, "GENERAL", "nombre"), QString::fromUtf8("Año"));
    EXPECT_EQ(modo(f), QFile::ReadOwner | QFile::WriteOwner);
}

// A bare name is the shared file in the Windows directory.
TEST_F(Ini, NombreSinRutaEnDirectorioWindows) {
    ASSERT_TRUE(GrabarIni("VUB.INI", "Actualizaciones", "EjecutarEXE", "/opt/ruk/Ruk2016.Exe"));
    EXPECT_TRUE(QFile::exists(dir_.windows() + "VUB.INI"));
    EXPECT_EQ(LeerIni("VUB.INI", "Actualizaciones", "EjecutarEXE"), "/opt/ruk/Ruk2016.Exe");
}

// Writing touches only the line it must: comments, blank lines, other sections and the spelling
// of the key stay; a new key goes after the last key of its section, a new section at the end.
TEST_F(Ini, GrabarConservaElResto) {
    escribir("r.ini", "; Configuraci\xF3n\r\n"
                      "[General]\r\n"
                      "PathDatos = /datos/viejo\r\n"
                      "Usuario=Ana\r\n"
                      "\r\n"
                      "; favoritos del men\xFA\r\n"
                      "[Favoritos]\r\n"
                      "1=Diario\r\n"
                      "[Otra]\r\n"
                      "x=1"); // no final line end
    const QString f = ruta("r.ini");
    ASSERT_TRUE(GrabarIni(f, "general", "PATHDATOS", "/datos/nuevo"));
    ASSERT_TRUE(GrabarIni(f, "General", "Impresora", "HP"));
    ASSERT_TRUE(GrabarIni(f, "favoritos", "2", "Contribuyentes"));
    ASSERT_TRUE(GrabarIni(f, "Otra", "y", "2"));
    ASSERT_TRUE(GrabarIni(f, "Nueva", "z", "3"));
    EXPECT_EQ(leer("r.ini"), QByteArray("; Configuraci\xF3n\r\n"
                                        "[General]\r\n"
                                        "PathDatos = /datos/nuevo\r\n"
                                        "Usuario=Ana\r\n"
                                        "Impresora=HP\r\n"
                                        "\r\n"
                                        "; favoritos del men\xFA\r\n"
                                        "[Favoritos]\r\n"
                                        "1=Diario\r\n"
                                        "2=Contribuyentes\r\n"
                                        "[Otra]\r\n"
                                        "x=1\r\n"
                                        "y=2\r\n"
                                        "[Nueva]\r\n"
                                        "z=3\r\n"));
}

// A file with LF line ends is read and keeps them; a key of an empty section goes under its
// header.
TEST_F(Ini, FicheroConFinesLf) {
    escribir("lf.ini", "[A]\nk=1\n[Vacia]\n[B]\nm=2\n");
    const QString f = ruta("lf.ini");
    EXPECT_EQ(LeerIni(f, "B", "m"), "2");
    ASSERT_TRUE(GrabarIni(f, "Vacia", "n", "3"));
    EXPECT_EQ(leer("lf.ini"), QByteArray("[A]\nk=1\n[Vacia]\nn=3\n[B]\nm=2\n"));
}

// A lone CR ends a line as LF and CRLF do; a new key goes into its own section and ends as the
// file's first line does.
TEST_F(Ini, FicheroConFinesCr) {
    escribir("cr.ini", "[A]\rk=1\r[B]\rm=2\r\n[C]\nn=3");
    const QString f = ruta("cr.ini");
    EXPECT_EQ(LeerIni(f, "A", "k"), "1");
    EXPECT_EQ(LeerIni(f, "B", "m"), "2");
    EXPECT_EQ(LeerIni(f, "C", "n"), "3");
    EXPECT_THAT(SeccionesIni(f), ElementsAre("A", "B", "C"));
    ASSERT_TRUE(GrabarIni(f, "A", "j", "4"));
    ASSERT_TRUE(GrabarIni(f, "B", "m", "5"));
    EXPECT_EQ(leer("cr.ini"), QByteArray("[A]\rk=1\rj=4\r[B]\rm=5\r\n[C]\nn=3"));
}

// VUB.INI copied from Windows as "vub.ini" is found, and written back under its own name.
TEST_F(Ini, NombreSinMirarMayusculas) {
    escribir("windows/vub.ini", "[General]\r\nPathDatos=/datos\r\n");
    EXPECT_EQ(LeerIni("VUB.INI", "General", "PathDatos"), "/datos");
    ASSERT_TRUE(GrabarIni("VUB.INI", "General", "Usuario", "Ana"));
    EXPECT_THAT(QDir(dir_.windows()).entryList(QDir::Files), ElementsAre("vub.ini"));
    EXPECT_EQ(leer("windows/vub.ini"),
              QByteArray("[General]\r\nPathDatos=/datos\r\nUsuario=Ana\r\n"));
    // A path is found the same way.
    escribir("Ruk16.Ini", "[Ventana]\r\nCampo=ayuda\r\n");
    EXPECT_EQ(LeerIni(ruta("RUK16.INI"), "Ventana", "Campo"), "ayuda");
}

// The code page's 0x80-0x9F both ways: a file written on Windows reads as the characters, and
// the characters are written as those bytes.
TEST_F(Ini, BytesQueNoSonLatin1) {
    QByteArray bytes;
    QString texto;
    for (const ByteCp1252& c : kTablaCp1252Alta) {
        bytes += static_cast<char>(c.byte);
        texto += QChar(c.caracter);
    }
    escribir("w.ini", "[A]\r\nk=" + bytes + "\r\n");
    EXPECT_EQ(LeerIni(ruta("w.ini"), "A", "k"), texto);
    ASSERT_TRUE(GrabarIni(ruta("n.ini"), "A", "k", texto));
    EXPECT_EQ(leer("n.ini"), "[A]\r\nk=" + bytes + "\r\n");
    EXPECT_EQ(LeerIni(ruta("n.ini"), "A", "k"), texto);
}

// A value outside the code page is written as its nearest characters; a section or key name is
// refused, for it could never be found again.
TEST_F(Ini, FueraDeLaPagina) {
    const QString f = ruta("p.ini");
    ASSERT_TRUE(GrabarIni(f, "A", QString::fromUtf8("Año€"), QString::fromUtf8("Łódź − １")));
    ASSERT_TRUE(GrabarIni(f, "A", "k", QString::fromUtf8("\u0338x"))); // not "k≠x"
    ASSERT_TRUE(GrabarIni(f, "A", "j", QString::fromUtf8("Jose\u0301 Pen\u0303a")));
    EXPECT_EQ(leer("p.ini"), QByteArray("[A]\r\nA\xF1o\x80=L\xF3" "dz - 1\r\nk=?x\r\n"
                                        "j=Jos\xE9 Pe\xF1" "a\r\n"));
    const QByteArray antes = leer("p.ini");
    EXPECT_FALSE(GrabarIni(f, QString::fromUtf8("Łódź"), "Clave", "1"));
    EXPECT_FALSE(GrabarIni(f, "A", QString::fromUtf8("Wałęsa"), "1"));
    EXPECT_FALSE(GrabarIni(f, "A", QString::fromUtf8("Jose\u0301"), "1"));
    EXPECT_FALSE(BorrarClaveIni(f, QString::fromUtf8("Łódź"), "Clave"));
    EXPECT_EQ(leer("p.ini"), antes);
}

// A file saved as UTF-8 by an editor reads as UTF-8 and stays UTF-8; a Windows-1252 one stays
// Windows-1252.
TEST_F(Ini, FicheroUtf8) {
    escribir("u.ini", "[General]\r\nPathDatos=/home/a\xC3\xB1o/Datos\r\n");
    const QString f = ruta("u.ini");
    EXPECT_EQ(LeerIni(f, "General", "PathDatos"), QString::fromUtf8("/home/año/Datos"));
    ASSERT_TRUE(GrabarIni(f, "General", "Nombre", QString::fromUtf8("Peña Łódź")));
    ASSERT_TRUE(GrabarIni(f, QString::fromUtf8("Łódź"), "k", "1"));
    EXPECT_EQ(leer("u.ini"), QByteArray("[General]\r\nPathDatos=/home/a\xC3\xB1o/Datos\r\n"
                                        "Nombre=Pe\xC3\xB1" "a \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"
                                        "[\xC5\x81\xC3\xB3" "d\xC5\xBA]\r\nk=1\r\n"));

    escribir("m.ini", "\xEF\xBB\xBF[General]\nPathDatos=/home/a\xC3\xB1o\n");
    EXPECT_EQ(LeerIni(ruta("m.ini"), "General", "PathDatos"), QString::fromUtf8("/home/año"));
    ASSERT_TRUE(GrabarIni(ruta("m.ini"), "General", "PathDatos", QString::fromUtf8("/datos/ñ")));
    EXPECT_EQ(leer("m.ini"), QByteArray("\xEF\xBB\xBF[General]\nPathDatos=/datos/\xC3\xB1\n"));

    escribir("w.ini", "[General]\r\nPathDatos=/home/a\xF1o\r\n");
    EXPECT_EQ(LeerIni(ruta("w.ini"), "General", "PathDatos"), QString::fromUtf8("/home/año"));
    ASSERT_TRUE(GrabarIni(ruta("w.ini"), "General", "Nombre", QString::fromUtf8("Peña")));
    EXPECT_EQ(leer("w.ini"),
              QByteArray("[General]\r\nPathDatos=/home/a\xF1o\r\nNombre=Pe\xF1" "a\r\n"));
}

TEST_F(Ini, Borrar) {
    escribir("b.ini", "[A]\r\nk=1\r\n;nota\r\nK=copia\r\nj=2\r\n[B]\r\nm=3\r\n[a]\r\nk=otra\r\n");
    const QString f = ruta("b.ini");
    ASSERT_TRUE(BorrarClaveIni(f, "A", "k"));
    EXPECT_EQ(LeerIni(f, "A", "k"), QString()); // no copy shows through
    EXPECT_EQ(LeerIni(f, "A", "j"), "2");
    ASSERT_TRUE(BorrarSeccionIni(f, "a"));
    EXPECT_EQ(leer("b.ini"), QByteArray("[B]\r\nm=3\r\n"));
    // Deleting what is not there neither fails nor creates the file.
    EXPECT_TRUE(BorrarClaveIni(ruta("falta.ini"), "A", "k"));
    EXPECT_TRUE(BorrarSeccionIni(ruta("falta.ini"), "A"));
    EXPECT_FALSE(QFile::exists(ruta("falta.ini")));
}

// A value cannot add lines of its own, and a name the file could not hold is refused.
TEST_F(Ini, NadaSeCuelaEnOtrasLineas) {
    const QString f = ruta("s.ini");
    ASSERT_TRUE(GrabarIni(f, "A", "k", "x\r\n[B]\r\ny=1"));
    EXPECT_EQ(LeerIni(f, "A", "k"), "x [B] y=1");
    EXPECT_THAT(SeccionesIni(f), ElementsAre("A"));
    const QByteArray antes = leer("s.ini");
    struct Caso { const char* seccion; const char* clave; };
    const Caso casos[] = {{"", "k"}, {"A]B", "k"}, {"A", ""}, {"A", "a=b"}, {"A", ";k"},
                          {"A\nB", "k"}, {"A", "k\nz"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seccion + std::string(" / ") + c.clave);
        EXPECT_FALSE(GrabarIni(f, c.seccion, c.clave, "v"));
    }
    EXPECT_EQ(leer("s.ini"), antes);
}

// The file keeps its permissions; one that cannot be read is not overwritten.
TEST_F(Ini, PermisosDelFichero) {
    escribir("p.ini", "[A]\r\nk=1\r\n");
    const QString f = ruta("p.ini");
    const QFile::Permissions compartido = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(f, compartido));
    ASSERT_TRUE(GrabarIni(f, "A", "k", "2"));
    EXPECT_EQ(modo(f), compartido);

    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ASSERT_TRUE(QFile::setPermissions(f, QFile::WriteOwner));
    EXPECT_FALSE(GrabarIni(f, "A", "j", "3"));
    ASSERT_TRUE(QFile::setPermissions(f, compartido));
    EXPECT_EQ(leer("p.ini"), QByteArray("[A]\r\nk=2\r\n"));
}

// A file kept elsewhere behind a link is written there, and the link stays.
TEST_F(Ini, EnlaceAlFichero) {
    QDir().mkpath(ruta("otra"));
    escribir("otra/real.ini", "[A]\r\nk=1\r\n");
    ASSERT_TRUE(QFile::link(ruta("otra/real.ini"), ruta("enlace.ini")));
    ASSERT_TRUE(GrabarIni(ruta("enlace.ini"), "A", "k", "2"));
    EXPECT_TRUE(QFileInfo(ruta("enlace.ini")).isSymLink());
    EXPECT_EQ(leer("otra/real.ini"), QByteArray("[A]\r\nk=2\r\n"));
    EXPECT_EQ(QDir(ruta("otra")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.ini"});
}
