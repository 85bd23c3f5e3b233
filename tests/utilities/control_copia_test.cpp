/*
 * Checks the backup control file both ways: EscribirControl turns a ControlCopia into bytes, and
 * LeerControl parses bytes against a list of allowed database names. LeerControl returns either a
 * control or, in fallo, the reason it refused. Round trips compare the parsed control with the one
 * written, and a table of malformed inputs checks each refusal message word for word. The layout
 * these tests pin down is a source line, a date line, a line of count-and-name entries for the
 * databases, then one numbered line per piece, optionally ending in a bar and a 64-character sum.
 */
#include "utilities/control_copia.h"

#include <gtest/gtest.h>

namespace {

// LeerControl accepts only these names and refuses any other, including one with a path such as
// ../ or /etc/; a difference in case is accepted, since Gen16.mdb passes.
const QStringList kBasesPermitidas{QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")};

ControlCopia ControlDePrueba() {
    ControlCopia c;
    c.origen = QStringLiteral("/home/ana/Documentos/Datos señora/");
    // The time is fixed so that the written date line can be compared byte for byte in
    // EscribeLasLineas.
    c.fecha = FechaControl(QDateTime(QDate(2016, 11, 9), QTime(10, 5, 9)));
    c.bases = {{QStringLiteral("GEN16.MDB"), 1}, {QStringLiteral("RUK16.MDB"), 3}};
    // Each piece is a number, a file name and a sum; an empty sum means its line is written
    // without the bar and sum.
    c.piezas = {{1, QStringLiteral("GEN16.MDB.001"), {}},
                {2, QStringLiteral("RUK16.MDB.001"), {}},
                {3, QStringLiteral("RUK16.MDB.002"), {}},
                {4, QStringLiteral("RUK16.MDB.003"), {}}};
    return c;
}

} // namespace

// The control file as the program has always written it: Windows-1252 lines ended by CR LF.
TEST(ControlCopia, EscribeLasLineas) {
    // NombreControl derives the control file's name from the database stem given to it.
    EXPECT_EQ(NombreControl(QStringLiteral("RUK16")), QStringLiteral("RUKSeg.Vub"));
    const QByteArray esperado = "/home/ana/Documentos/Datos se\xf1ora/\r\n"
                                "mi\xe9rcoles, 9 de noviembre de 2016 a las 10:05:09\r\n"
                                "01GEN16.MDB|03RUK16.MDB\r\n"
                                "01=GEN16.MDB.001\r\n"
                                "02=RUK16.MDB.001\r\n"
                                "03=RUK16.MDB.002\r\n"
                                "04=RUK16.MDB.003\r\n";
    EXPECT_EQ(EscribirControl(ControlDePrueba()), esperado);
    // Reading back what was written must give an equal control, so writing and reading undo each
    // other for this input.
    const LecturaControl leido = LeerControl(esperado, kBasesPermitidas);
    ASSERT_TRUE(leido.control.has_value()) << leido.fallo.toStdString();
    EXPECT_EQ(*leido.control, ControlDePrueba());
}

// Each piece may carry the SHA-256 of its bytes; the second set of names is read like the first.
TEST(ControlCopia, SumasYSegundoJuego) {
    // Sixty-four lowercase characters, the length and case the reader accepts; 63 characters, or
    // 64 uppercase ones, are refused in RechazaLoQueNoEsUnaCopia.
    const QByteArray suma(64, 'a');
    ControlCopia c = ControlDePrueba();
    // With one piece per base and the .B. names of the second set; a control naming such pieces
    // must carry a sum on every piece, or it is refused.
    c.bases = {{QStringLiteral("GEN16.MDB"), 1}, {QStringLiteral("RUK16.MDB"), 1}};
    c.piezas = {{1, QStringLiteral("GEN16.MDB.B.001"), suma}, {2, QStringLiteral("RUK16.MDB.B.001"), suma}};
    const QByteArray bytes = EscribirControl(c);
    const QByteArray piezas =
        "\r\n01=GEN16.MDB.B.001|" + suma + "\r\n02=RUK16.MDB.B.001|" + suma + "\r\n";
    EXPECT_TRUE(bytes.endsWith(piezas));
    const LecturaControl leido = LeerControl(bytes, kBasesPermitidas);
    ASSERT_TRUE(leido.control.has_value()) << leido.fallo.toStdString();
    EXPECT_EQ(*leido.control, c);
}

// What may be read: names in any case, lines ended by LF alone, empty lines at the end and an
// empty entry in line 3.
TEST(ControlCopia, LecturasAdmitidas) {
    // Names keep the case they were read in: the base comes back as Gen16.mdb and the piece as
    // gen16.MDB.001, not normalized.
    const LecturaControl leido =
        LeerControl("/datos/\nfecha\n|01Gen16.mdb|\n01=gen16.MDB.001\n\n\n", kBasesPermitidas);
    ASSERT_TRUE(leido.control.has_value()) << leido.fallo.toStdString();
    EXPECT_EQ(leido.control->bases, (QList<BaseCopiada>{{QStringLiteral("Gen16.mdb"), 1}}));
    EXPECT_EQ(leido.control->piezas, (QList<PiezaCopiada>{{1, QStringLiteral("gen16.MDB.001"), {}}}));
}

// A control file that names anything but the two databases and their pieces, or that does not
// add up, is refused with the reason.
TEST(ControlCopia, RechazaLoQueNoEsUnaCopia) {
    struct Caso {
        QByteArray bytes;
        QByteArray fallo;
    };
    const QByteArray cabecera = "/datos/\r\nfecha\r\n";
    // A piece must have exactly the name expected at its position, so GEN16.MDB.002 at position 1,
    // or RUK16.MDB.001 listed first, is named as not being GEN16.MDB.001; a count with too few
    // lines reports the missing piece, and a line past the counts is reported as too many.
    const Caso casos[] = {
        {"", "le faltan líneas"},
        {cabecera + "01GEN16.MDB\r\n", "le faltan líneas"},
        {cabecera + "01../GEN16.MDB\r\n01=../GEN16.MDB.001\r\n",
         "«../GEN16.MDB» no es una base de datos de este programa"},
        {cabecera + "01/etc/GEN16.MDB\r\n01=/etc/GEN16.MDB.001\r\n",
         "«/etc/GEN16.MDB» no es una base de datos de este programa"},
        {cabecera + "01KIV16.MDB\r\n01=KIV16.MDB.001\r\n",
         "«KIV16.MDB» no es una base de datos de este programa"},
        {cabecera + "01GEN16.MDB\r\n01=../GEN16.MDB.001\r\n",
         "«../GEN16.MDB.001» no es la pieza GEN16.MDB.001"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.001/../../x\r\n",
         "«GEN16.MDB.001/../../x» no es la pieza GEN16.MDB.001"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.002\r\n",
         "«GEN16.MDB.002» no es la pieza GEN16.MDB.001"},
        {cabecera + "02GEN16.MDB\r\n01=GEN16.MDB.001\r\n", "falta la pieza GEN16.MDB.002"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.001\r\n02=GEN16.MDB.002\r\n",
         "la línea «02=GEN16.MDB.002» sobra"},
        {cabecera + "01GEN16.MDB|01RUK16.MDB\r\n01=RUK16.MDB.001\r\n01=GEN16.MDB.001\r\n",
         "«RUK16.MDB.001» no es la pieza GEN16.MDB.001"},
        {cabecera + "01GEN16.MDB|01gen16.mdb\r\n01=GEN16.MDB.001\r\n01=gen16.mdb.001\r\n",
         "la base de datos gen16.mdb está dos veces"},
        {cabecera + "1GEN16.MDB\r\n01=GEN16.MDB.001\r\n",
         "la entrada «1GEN16.MDB» de la línea 3 no es válida"},
        {cabecera + "00GEN16.MDB\r\n01=GEN16.MDB.001\r\n",
         "la entrada «00GEN16.MDB» de la línea 3 no es válida"},
        {cabecera + "01GEN16.MDB\r\n1=GEN16.MDB.001\r\n",
         "la línea «1=GEN16.MDB.001» no es válida"},
        {cabecera + "01GEN16.MDB\r\n01-GEN16.MDB.001\r\n",
         "la línea «01-GEN16.MDB.001» no es válida"},
        {cabecera + "|\r\n01=GEN16.MDB.001\r\n", "no nombra ninguna base de datos"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.001|" + QByteArray(63, 'a') + "\r\n",
         "la línea «01=GEN16.MDB.001|" + QByteArray(63, 'a') + "» no es válida"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.001|" + QByteArray(64, 'A') + "\r\n",
         "la línea «01=GEN16.MDB.001|" + QByteArray(64, 'A') + "» no es válida"},
        {cabecera + "02GEN16.MDB\r\n01=GEN16.MDB.001|" + QByteArray(64, 'a') +
             "\r\n01=GEN16.MDB.002\r\n",
         "no todas las piezas llevan la suma de su contenido"},
        {cabecera + "01GEN16.MDB\r\n01=GEN16.MDB.B.001\r\n",
         "no todas las piezas llevan la suma de su contenido"},
        {cabecera + "02GEN16.MDB\r\n01=GEN16.MDB.B.001|" + QByteArray(64, 'a') +
             "\r\n01=GEN16.MDB.002|" + QByteArray(64, 'a') + "\r\n",
         "«GEN16.MDB.002» no es la pieza GEN16.MDB.B.002"},
    };
    // Every case must give no control and exactly the expected reason, built from UTF-8 because
    // the messages hold accented letters and guillemets.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        const LecturaControl leido = LeerControl(c.bytes, kBasesPermitidas);
        EXPECT_FALSE(leido.control.has_value());
        EXPECT_EQ(leido.fallo, QString::fromUtf8(c.fallo));
    }
}
