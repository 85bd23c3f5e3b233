/*
 * Checks the lookup files built from the CSV sources: their Windows-1252 bytes, CR LF endings and
 * fixed columns, and that they hold every row of their sources. It also checks that the build
 * rejects repeated keys, letters Windows-1252 lacks and malformed CSV. Bytes and Lineas read a
 * built file from the year folder, and Fuente reads a source through LeerCsv. The failure tests
 * copy every source into a DirectorioPrueba, alter one copy and expect ConstruirTablas to throw
 * ErrorTablas.
 */
#include "apoyo/apoyo.h"
#include "platform/text/cp1252.h"
#include "tablas/tablas_consulta.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString Fuentes() {
    return QStringLiteral(RUK_DATOS "/tablas");
}

// A file that fails to open is recorded as a failure and gives empty bytes, so Lineas then also
// reports the missing CR LF.
QByteArray Bytes(const QString& fichero) {
    QFile f(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/") + fichero);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    return f.readAll();
}

// The built file's lines, decoded from Windows-1252; every line must end in CR LF.
QStringList Lineas(const QString& fichero) {
    const QByteArray bytes = Bytes(fichero);
    EXPECT_TRUE(bytes.endsWith("\r\n")) << fichero.toStdString();
    // A file ending in CR LF splits into a trailing empty string, which is dropped next:
    // "a\r\nb\r\n" gives "a", "b", "" and then two lines.
    QStringList lineas = DecodificarCp1252(bytes).split(QStringLiteral("\r\n"));
    lineas.removeLast();
    // A lone CR or LF left inside a line means some line ended in something other than CR LF.
    for (const QString& l : std::as_const(lineas))
        EXPECT_FALSE(l.contains(u'\n') || l.contains(u'\r')) << fichero.toStdString();
    return lineas;
}

TablaCsv Fuente(const char* nombre) {
    return LeerCsv(Fuentes() + u'/' + QString::fromLatin1(nombre));
}

} // namespace

// Accented names reach the files as their Windows-1252 bytes and read back as written.
TEST(TablasConsulta, NombresAcentuadosEnWindows1252) {
    const QByteArray provincias = Bytes(QStringLiteral("PROVINCIAS.TAB"));
    // The raw bytes are checked before decoding, so the encoding itself is tested and not only the
    // decoded text.
    EXPECT_TRUE(provincias.startsWith("01\tARABA/\xC1LAVA\r\n02\tALBACETE\r\n"));
    // The literal is split because a hex escape would otherwise swallow the following A as one
    // more hex digit.
    EXPECT_TRUE(provincias.contains("\r\n15\tCORU\xD1"
                                    "A, A\r\n"));
    const QStringList lineas = Lineas(QStringLiteral("PROVINCIAS.TAB"));
    ASSERT_EQ(lineas.size(), 52);
    EXPECT_EQ(lineas[0], QStringLiteral("01\t") + QStringLiteral("Araba/Álava").toUpper());
    EXPECT_EQ(lineas[14], QStringLiteral("15\t") + QStringLiteral("Coruña, A").toUpper());
    // Line i must start with code i+1 padded to two digits, so the provinces run from 01 to 52
    // with none missing or out of order.
    for (int i = 0; i < lineas.size(); ++i)
        EXPECT_TRUE(lineas[i].startsWith(QStringLiteral("%1\t").arg(i + 1, 2, 10, QChar(u'0'))));

    const QStringList municipios = Lineas(QStringLiteral("MUNICIPIOS.TAB"));
    for (const char* linea : {"15001 CORUÑA, A", "01240 ALEGRÍA-DULANTZI", "08001 BARCELONA"})
        EXPECT_TRUE(municipios.contains(QString::fromUtf8(linea))) << linea;
}

// One line per postal code and municipality of the source: every municipality and every postal
// code is there, the Canary Islands' list holds exactly those of provinces 35 and 38.
TEST(TablasConsulta, MunicipiosYCodigosPostalesDeLaFuente) {
    const TablaCsv municipios = Fuente("municipios.csv");
    const TablaCsv codigos = Fuente("codigos_postales.csv");
    const int cIne = municipios.columna(QStringLiteral("codigo_ine"));
    const int cNombre = municipios.columna(QStringLiteral("nombre"));
    QHash<QString, QString> nombres;
    // Names are upper-cased here because the built lines carry them in upper case.
    for (const QStringList& f : municipios.filas)
        nombres.insert(f[cIne], f[cNombre].toUpper());

    const QStringList lineas = Lineas(QStringLiteral("MUNICIPIOS.TAB"));
    const QSet<QString> enFichero(lineas.begin(), lineas.end());
    // A set as large as the list means no line repeats.
    EXPECT_EQ(enFichero.size(), lineas.size());
    EXPECT_TRUE(std::is_sorted(lineas.begin(), lineas.end()));
    QSet<QString> postales;
    for (const QString& l : lineas) {
        // Each line is a five-character postal code, a space and the name, and ASSERT stops at the
        // first line that breaks this.
        ASSERT_EQ(l[5], u' ') << l.toStdString();
        postales.insert(l.left(5));
    }

    QSet<QString> postalesFuente, alcanzados, canarios;
    QSet<QString> lineasCanarias;
    for (const QStringList& f : codigos.filas) {
        // Rebuilds the line each source row should produce, taking the postal code from column 0
        // and the municipality code from column 1 by position.
        const QString linea = f[0] + u' ' + nombres.value(f[1]);
        postalesFuente.insert(f[0]);
        // A municipality counts as reached only when one of its exact lines is in the file.
        if (enFichero.contains(linea)) alcanzados.insert(f[1]);
        // The Canary municipalities are chosen by the prefix of their municipality code, 35 or 38.
        if (f[1].startsWith(u"35") || f[1].startsWith(u"38")) {
            canarios.insert(f[1]);
            lineasCanarias.insert(linea);
        }
    }
    // The same number of lines as source rows, with no repeated lines, means no row was dropped or
    // doubled.
    EXPECT_EQ(lineas.size(), codigos.filas.size());
    EXPECT_EQ(postales, postalesFuente);
    EXPECT_EQ(postales.size(), 11089);
    EXPECT_EQ(alcanzados.size(), municipios.filas.size());
    EXPECT_EQ(alcanzados.size(), 8125);

    const QStringList igic = Lineas(QStringLiteral("MUNICIPIOS_IGIC.TAB"));
    // The comparison is done on sets, so the order of the IGIC file does not matter.
    EXPECT_EQ(QSet<QString>(igic.begin(), igic.end()), lineasCanarias);
    EXPECT_EQ(canarios.size(), 88);
}

// The fixed columns each list cuts its lines at.
TEST(TablasConsulta, ColumnasFijas) {
    const QStringList vias = Lineas(QStringLiteral("TIPOVIA.TAB"));
    EXPECT_EQ(vias.size(), Fuente("tipos_via.csv").filas.size());
    EXPECT_TRUE(vias.contains(QStringLiteral("CL   CALLE")));
    for (const QString& l : vias)
        EXPECT_TRUE(l.size() > 5 && !l.left(5).trimmed().isEmpty() && l[5] != u' ');

    const QStringList paises = Lineas(QStringLiteral("PAISES.TXT"));
    EXPECT_EQ(paises.size(), 249);
    for (const char* linea :
         {"ES ESPAÑA", "SZ SWAZILANDIA", "CI COSTA DE MARFIL", "AX ISLAS DE ÅLAND"})
        EXPECT_TRUE(paises.contains(QString::fromUtf8(linea))) << linea;
    EXPECT_FALSE(paises.contains(QStringLiteral("EU UNIÓN EUROPEA")));

    // Only the province lines: the source of the administrations is empty.
    const QStringList admon = Lineas(QStringLiteral("ADMON.TAB"));
    ASSERT_EQ(admon.size(), 52);
    // Index 27 is province 28, since the lines follow province order.
    EXPECT_EQ(admon[27], QStringLiteral("28   MADRID"));
    EXPECT_EQ(Lineas(QStringLiteral("ADMON_IGIC.TAB")),
              QStringList({QStringLiteral("35   PALMAS, LAS"),
                           QStringLiteral("38   SANTA CRUZ DE TENERIFE")}));

    const QStringList epigrafes = Lineas(QStringLiteral("EPIGRAFE.TAB"));
    // The key is the section digit followed by the epigraph without its dot, padded to four: 419.1
    // in section 1 gives "14191", and 722 gives "1722" followed by a space.
    EXPECT_TRUE(epigrafes.contains(QStringLiteral("14191 INDUSTRIA DEL PAN Y DE LA BOLLERÍA")));
    EXPECT_TRUE(epigrafes.contains(QStringLiteral("1722  TRANSPORTE DE MERCANCÍAS POR CARRETERA")));
    // A quoted description with commas stays one field.
    EXPECT_TRUE(epigrafes.contains(
        QStringLiteral("14192 INDUSTRIAS DE LA BOLLERÍA, PASTELERÍA Y GALLETAS")));
    const QStringList igic = Lineas(QStringLiteral("EPIGRAFE_IGIC.TAB"));
    EXPECT_EQ(igic.size(), epigrafes.size());
    // The IGIC list keeps the dotted code left-justified in eight columns: "419.1" followed by
    // three spaces.
    EXPECT_TRUE(igic.contains(QStringLiteral("419.1   INDUSTRIA DEL PAN Y DE LA BOLLERÍA")));
}

// The epigraph lists hold the whole classification, one line per rubric of the source, each
// section's under its own activity type: a code of several sections has a line in each. Every
// epigraph of the legal module tables is among the business ones, under the same code.
TEST(TablasConsulta, EpigrafesDeLaClasificacionEntera) {
    const TablaCsv fuente = Fuente("iae_epigrafes.csv");
    ASSERT_EQ(fuente.filas.size(), 884);
    const QStringList epigrafes = Lineas(QStringLiteral("EPIGRAFE.TAB"));
    EXPECT_EQ(epigrafes.size(), fuente.filas.size());
    QSet<QString> claves;
    QMap<QString, int> porSeccion;
    for (const QString& l : epigrafes) {
        claves.insert(l.left(5));
        ++porSeccion[l.left(1)];
    }
    // The three sections add up to the 884 source rows, so no line falls under any other section.
    EXPECT_EQ(porSeccion, (QMap<QString, int>{{"1", 737}, {"2", 116}, {"3", 31}}));
    const int cSeccion = fuente.columna(QStringLiteral("seccion"));
    const int cEpigrafe = fuente.columna(QStringLiteral("epigrafe"));
    for (const QStringList& f : fuente.filas) {
        // The key is rebuilt as the build writes it: section "1" with epigraph "72.2" becomes
        // "722", then "722 ", then "1722 ", which matches the first five characters of a line.
        const QString clave = f[cSeccion] + QString(f[cEpigrafe]).remove(u'.').leftJustified(4);
        EXPECT_TRUE(claves.contains(clave)) << clave.toStdString();
    }
    for (const char* linea : {"1011  EXPLOTACIÓN EXTENSIVA DE GANADO BOVINO",
                              "2011  DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS",
                              "3011  DIRECTORES DE CINE Y TEATRO", "2731  ABOGADOS",
                              "3033  CANTANTES", "16721 DE TRES TAZAS"})
        EXPECT_TRUE(epigrafes.contains(QString::fromUtf8(linea))) << linea;

    const QStringList igic = Lineas(QStringLiteral("EPIGRAFE_IGIC.TAB"));
    EXPECT_EQ(igic.size(), fuente.filas.size());
    for (const char* inicio : {"011     EXPLOTACIÓN EXTENSIVA DE GANADO BOVINO",
                               "011     DOCTORES Y LICENCIADOS EN CIENCIAS BIOLÓGICAS",
                               "011     DIRECTORES DE CINE Y TEATRO", "654.6   COMERCIO AL POR"}) {
        const QString buscado = QString::fromUtf8(inicio);
        // Exactly one line starts with each prefix, so code 011 shows up once under each of its
        // three sections, each with its own name.
        EXPECT_EQ(std::count_if(igic.begin(), igic.end(),
                                [&](const QString& l) { return l.startsWith(buscado); }),
                  1)
            << inicio;
    }

    // The legal tables' own codes for an epigraph's second activity, and mussel farming, which
    // has no epigraph, are no rubric of the classification.
    const QSet<QString> propiasDeLasTablas{"65941", "69191", "7221", "---"};
    for (const char* legal : {"modulos.csv", "iva.csv"}) {
        const TablaCsv tabla =
            LeerCsv(QStringLiteral(RUK_DATOS "/legal/") + QString::fromLatin1(legal));
        const int cTipo = tabla.columna(QStringLiteral("tipo"));
        const int cCodigo = tabla.columna(QStringLiteral("epigrafe"));
        for (const QStringList& f : tabla.filas) {
            // The tables' own codes are skipped; every other row must be of type E and exist under
            // section 1 of the classification.
            if (propiasDeLasTablas.contains(f[cCodigo])) continue;
            ASSERT_EQ(f[cTipo], u"E");
            EXPECT_TRUE(claves.contains(u'1' + f[cCodigo].leftJustified(4)))
                << legal << " " << f[cCodigo].toStdString();
        }
    }
}

// Each key once: a second row of a section's code stops the build (the source itself, whose
// codes repeat across sections, builds).
TEST(TablasConsulta, EpigrafeRepetidoEnSuSeccion) {
    DirectorioPrueba dir;
    const QDir fuentes(Fuentes());
    // All sources are copied, so the build has its full input and the originals stay untouched.
    for (const QString& f : fuentes.entryList({QStringLiteral("*.csv")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(fuentes.filePath(f), dir.ruta(f)));
    QFile iae(dir.ruta(QStringLiteral("iae_epigrafes.csv")));
    // Owner write is granted before appending, so the append below can open the copy.
    QFile::setPermissions(iae.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(iae.open(QIODevice::Append));
    // The appended row repeats a key within section 2, which the build must reject.
    iae.write(QStringLiteral("2,7,73,731,731,Otros abogados,grupo,,x\n").toUtf8());
    iae.close();
    EXPECT_THROW(ConstruirTablas(dir.ruta()), ErrorTablas);
}

// A name that Windows-1252 cannot write as it is stops the build instead of going in changed.
TEST(TablasConsulta, LetraFueraDeWindows1252ParaLaConstruccion) {
    DirectorioPrueba dir;
    const QDir fuentes(Fuentes());
    for (const QString& f : fuentes.entryList({QStringLiteral("*.csv")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(fuentes.filePath(f), dir.ruta(f)));
    // The untouched copies build first, so the later throw can only come from the added rows.
    EXPECT_NO_THROW(ConstruirTablas(dir.ruta()));

    QFile municipios(dir.ruta(QStringLiteral("municipios.csv")));
    ASSERT_TRUE(municipios.open(QIODevice::Append));
    // A postal code row for the new municipality is added as well, so the name with letters
    // Windows-1252 lacks is one the build has to write.
    municipios.write(QStringLiteral("99001,99,001,0,Łódź,99\n").toUtf8());
    municipios.close();
    QFile codigos(dir.ruta(QStringLiteral("codigos_postales.csv")));
    ASSERT_TRUE(codigos.open(QIODevice::Append));
    codigos.write("99001,99001,S,S,N\n");
    codigos.close();
    EXPECT_THROW(ConstruirTablas(dir.ruta()), ErrorTablas);
}

TEST(TablasConsulta, CsvConComillas) {
    // The input mixes a quoted comma, doubled quotes standing for one quote, CR LF and LF endings,
    // a blank line that gives no row and a trailing empty field that is kept.
    const TablaCsv t = AnalizarCsv(
        QStringLiteral("a,b\r\n\"x, y\",\"dice \"\"no\"\"\"\r\n\r\nz,\n"), QStringLiteral("t"));
    EXPECT_EQ(t.cabecera, QStringList({"a", "b"}));
    ASSERT_EQ(t.filas.size(), 2);
    EXPECT_EQ(t.filas[0], QStringList({"x, y", "dice \"no\""}));
    EXPECT_EQ(t.filas[1], QStringList({"z", ""}));
    // A row with more fields than the header is rejected instead of being cut to fit.
    EXPECT_THROW(AnalizarCsv(QStringLiteral("a,b\n1,2,3\n"), QStringLiteral("t")), ErrorTablas);
}
