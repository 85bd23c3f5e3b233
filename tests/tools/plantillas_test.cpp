/*
 * Checks the built template databases against the SQL schema sources they come from, along with
 * the permissions of the installed files and one seeded table. Sentencias reads a schema source
 * and splits it into statements. The first test parses each statement with AnalizarDdl and
 * compares every declared table's fields and every index's fields and flags with the opened
 * template. It then checks that the template holds no tables beyond those declared. The other
 * tests open _RUK16.MDB for its seeded rows and walk the year folder's permissions.
 */
#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Reads one schema source as UTF-8; a file that fails to open is only recorded as a failure, and
// the read then gives empty text instead of stopping the test.
QStringList Sentencias(const QString& esquema) {
    QFile f(QStringLiteral(RUK_DATOS "/schema/") + esquema);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << esquema.toStdString();
    return SqlJet::DividirSentencias(QString::fromUtf8(f.readAll()));
}

} // namespace

// Every table, field and index the schema sources declare is in the template built from them,
// with its type, size and index fields.
TEST(Plantillas, TienenTodoLoQueDeclaranLosEsquemas) {
    struct Caso {
        const char* plantilla;
        const char* esquema;
    };
    // Each template is paired with the schema source of the same name, so a new template needs its
    // pair added here.
    const Caso casos[] = {
        {"_GEN16.MDB", "GEN16.sql"}, {"_RUK16.MDB", "RUK16.sql"}, {"_LEGAL16.MDB", "LEGAL16.sql"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plantilla);
        const QString ruta = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/") + c.plantilla;
        // ASSERT returns from the whole test, so a missing template also skips the templates after
        // it.
        ASSERT_TRUE(QFileInfo::exists(ruta));
        // An installed file: no taxpayer data, read by every account that runs the program.
        EXPECT_EQ(QFileInfo(ruta).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                      QFile::ReadGroup | QFile::ReadOther);
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(ruta, false, true, QStringLiteral(";pwd=") +
                                                                   kClaveBDPorDefecto);
        // Only CREATE TABLE statements are counted, so the final count catches tables the template
        // holds that no source declares.
        int tablas = 0;
        for (const QString& sentencia : Sentencias(QString::fromLatin1(c.esquema))) {
            const auto ddl = SqlJet::AnalizarDdl(sentencia);
            ASSERT_TRUE(ddl.has_value()) << sentencia.toStdString();
            // Statements that parse to other kinds of DDL are accepted but not compared.
            if (const auto* t = std::get_if<SqlJet::CrearTabla>(&*ddl)) {
                ++tablas;
                SCOPED_TRACE(t->tabla.toStdString());
                const DefinicionTabla tabla = db.tableDefs().item(t->tabla);
                EXPECT_EQ(tabla.name(), t->tabla);
                // The count is asserted first so that field(i) stays in range; fields are compared
                // by position, so a reordered column fails even if nothing else changed.
                ASSERT_EQ(tabla.fields().size(), t->campos.size());
                for (int i = 0; i < t->campos.size(); ++i) {
                    const Campo campo = tabla.field(i);
                    EXPECT_EQ(campo.name(), t->campos[i].nombre);
                    EXPECT_EQ(campo.type(), t->campos[i].tipo);
                    EXPECT_EQ(campo.size(), t->campos[i].tamano);
                    EXPECT_EQ(campo.attributes(), t->campos[i].atributos);
                }
            } else if (const auto* i = std::get_if<SqlJet::CrearIndice>(&*ddl)) {
                SCOPED_TRACE(i->indice.nombre.toStdString());
                const Indice indice = db.tableDefs().item(i->tabla).index(i->indice.nombre);
                EXPECT_EQ(indice.fields(), i->indice.textoCampos());
                EXPECT_EQ(indice.primary(), i->indice.primario);
                // A primary index must report itself unique too, even when the source does not
                // declare UNIQUE.
                EXPECT_EQ(indice.unique(), i->indice.unico || i->indice.primario);
            }
        }
        EXPECT_EQ(db.tableDefs().count(), tablas);
    }
}

TEST(Plantillas, DatosQueLlevaLaPlantilla) {
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_RUK16.MDB"),
                                        false, true,
                                        QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    Recordset rs = db.openRecordset(QStringLiteral("ClaseMovimientos"));
    // The template ships exactly 15 movement classes, so changing its seed rows means changing
    // this count.
    EXPECT_EQ(rs.recordCount(), 15);
    rs.seek(QStringLiteral("="), {QStringLiteral("+")});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("DescripcionMov")).toString(), "Resto Movimientos");
    // Text fields of the templates take empty values.
    EXPECT_TRUE(db.tableDefs().item(QStringLiteral("ClaseMovimientos")).field(1).allowZeroLength());
}

// The year folder as the tools lay it out: every account that runs the program reads it, only its
// owner writes it, whatever the umask of whoever built it.
TEST(Plantillas, LaCarpetaDelAnyoLaLeeCualquiera) {
    const QDir carpeta(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA));
    const QFileInfo info(carpeta.path());
    // Both flags are required: read lets others list the folder, execute lets them enter it and
    // open the files inside.
    EXPECT_TRUE(info.permissions().testFlags(QFile::ReadOther | QFile::ExeOther));
    // Any group or other write bit fails; the owner's own bits are not checked.
    EXPECT_FALSE(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    int ficheros = 0;
    for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files)) {
        SCOPED_TRACE(f.fileName().toStdString());
        ++ficheros;
        EXPECT_TRUE(f.permissions().testFlags(QFile::ReadGroup | QFile::ReadOther));
        EXPECT_FALSE(f.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    }
    // More than three files keeps an empty or unbuilt folder from passing the loop with nothing
    // checked.
    EXPECT_GT(ficheros, 3);
}
