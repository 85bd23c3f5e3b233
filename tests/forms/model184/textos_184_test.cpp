/*
 * Checks that a record's text fields survive conversion to a database row and back. Each case
 * builds fields with TextosIniciales184, edits some, then turns them into a row with
 * FilaDeTextos184 and saves it with GuardarFila184. It then reads the rows back with LeerFilas184
 * and turns them into fields again with TextosDeFila184, against the DbDatos connection from
 * Libro184.
 */
#include "forms/model184/textos_184.h"
#include "libro_184.h"

namespace textos_184 {

// Registering at static initialisation sets the environment up once for the whole test binary; the
// returned pointer is kept only to force that call.
[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// A member typed, saved and shown again: amounts with thousands, the percentage with four
// decimals, negative amounts kept, empty or wrong numbers stored as 0, a blank date as Null.
class Textos184Test : public Libro184 {};

TEST_F(Textos184Test, DeLasCasillasAlFicheroYVuelta) {
    Textos184 socio = TextosIniciales184(3, QDate(2017, 1, 20));
    socio[170] = QStringLiteral("11111111H");
    socio[172] = QStringLiteral("PEÑA ANA");
    socio[179] = QStringLiteral("33,3333");
    socio[185] = QStringLiteral("-1.234,5");
    socio[186] = QStringLiteral(",");
    socio[201] = QStringLiteral("abc");
    // The returned counter identifies the new row and is reused below to update it.
    const long contador = GuardarFila184(DbDatos, 3, kCodigo184, FilaDeTextos184(3, socio));
    const Textos184 vuelto = TextosDeFila184(3, LeerFilas184(DbDatos, 3, kCodigo184)[0]);
    EXPECT_EQ(vuelto[170], u"11111111H");
    EXPECT_EQ(vuelto[172], u"PEÑA ANA");
    EXPECT_EQ(vuelto[178], u"366");
    EXPECT_EQ(vuelto[177], u"X");
    EXPECT_EQ(vuelto[176], u"1");
    EXPECT_EQ(vuelto[179], u"33,3333");
    // The sign survives and the amount is padded to two decimals.
    EXPECT_EQ(vuelto[185], u"-1.234,50");
    EXPECT_TRUE(ImporteNegativo184(vuelto[185]));
    // A lone comma is not a number, so it is stored as zero.
    EXPECT_EQ(vuelto[186], u"0,00");
    EXPECT_EQ(vuelto[201], u"0,00");
    EXPECT_EQ(vuelto[204], u"0");

    // A later save of the same record keeps its counter.
    socio[185] = QStringLiteral("10");
    // Passing the counter makes the save update the existing row, so reading back still finds
    // exactly one.
    EXPECT_EQ(GuardarFila184(DbDatos, 3, kCodigo184, FilaDeTextos184(3, socio, contador)), contador);
    EXPECT_EQ(LeerFilas184(DbDatos, 3, kCodigo184).size(), 1);

    Textos184 rentas = TextosIniciales184(1, QDate(2017, 1, 20));
    rentas[87] = QStringLiteral("A28000000");
    rentas[89] = QStringLiteral("15-03-2016");
    rentas[95] = QStringLiteral("  ");
    GuardarFila184(DbDatos, 1, kCodigo184, FilaDeTextos184(1, rentas));
    const Textos184 r = TextosDeFila184(1, LeerFilas184(DbDatos, 1, kCodigo184)[0]);
    EXPECT_EQ(r[89], u"15-03-2016");
    // Spaces alone count as a blank date and come back empty.
    EXPECT_EQ(r[95], u"");
    // A field left at its initial value still reads back as a zero amount.
    EXPECT_EQ(r[26], u"0,00");

    // Built but never saved, so these checks see only the initial values, with the date written
    // day-month-year.
    const Textos184 cubierta = TextosIniciales184(0, QDate(2017, 1, 20));
    EXPECT_EQ(cubierta[8], u"1");
    EXPECT_EQ(cubierta[9], u"1");
    EXPECT_EQ(cubierta[167], u"20-01-2017");
    EXPECT_EQ(cubierta[4], u"0");
    EXPECT_EQ(cubierta[13], u"0,00");
    EXPECT_EQ(cubierta[2], u"");
}

} // namespace textos_184
