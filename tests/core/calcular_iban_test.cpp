#include "core/calcular_iban.h"

#include "apoyo/apoyo.h"
#include "core/familia_contribuyente.h"
#include "platform/db/espacio_trabajo.h"

#include <gtest/gtest.h>

namespace {

// Taxpayers with their bank account and family flags.
class ContribuyentesPrueba : public ::testing::Test {
protected:
    ContribuyentesPrueba() {
        bd = espacio.createDatabase(dir.ruta(QStringLiteral("GEN16.MDB")));
        bd.execute(QStringLiteral(
            "CREATE TABLE Contribuyentes (Codigo TEXT(9), BancoEntidad TEXT(6), BancoOficina TEXT(6), "
            "BancoDC TEXT(4), BancoCuenta TEXT(12), BancoIBAN TEXT(4), Apl1 SHORT, Apl2 SHORT, "
            "Apl3 SHORT, Apl4 SHORT, Apl5 SHORT)"));
        bd.execute(QStringLiteral("CREATE INDEX Principal ON Contribuyentes (Codigo) WITH PRIMARY"));
    }

    // Columns not given stay Null.
    void Anadir(const QString& codigo, const QStringList& cuenta, const QList<int>& apl = {}) {
        QVariantList valores{codigo};
        for (int i = 0; i < 4; ++i)
            valores << (i < cuenta.size() ? QVariant(cuenta[i]) : QVariant());
        for (int i = 0; i < 5; ++i)
            valores << (i < apl.size() ? QVariant(apl[i]) : QVariant());
        bd.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, BancoEntidad, BancoOficina, "
                                  "BancoDC, BancoCuenta, Apl1, Apl2, Apl3, Apl4, Apl5) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valores);
    }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd;
};

} // namespace

TEST_F(ContribuyentesPrueba, CalcularIBANDeCadaRegistro) {
    Anadir(QStringLiteral("A"), {"2100", "0418", "45", "0200051332"});
    Anadir(QStringLiteral("B"), {" 2100", "0418 ", "45", " 0200051332 "}); // blanks around
    Anadir(QStringLiteral("C"), {});                                   // no account
    Anadir(QStringLiteral("D"), {"2100", "0418", "45", "020005133"});  // one digit short
    Recordset rs = bd.openRecordset(QStringLiteral("Contribuyentes"));
    rs.moveLast();

    CalcularIBAN(rs);
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("A"));
    QStringList iban;
    for (; !rs.eof(); rs.moveNext())
        iban << rs.value(QStringLiteral("BancoIBAN")).toString();
    EXPECT_EQ(iban, QStringList({"ES91", "ES91", " ", " "}));

    Recordset vacio = bd.openRecordset(QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = 'Z'"));
    CalcularIBAN(vacio); // nothing to do, nothing to fail
}

TEST_F(ContribuyentesPrueba, UsadoEnOtraApl) {
    struct Caso {
        QList<int> apl;
        int aplicacion;
        bool usado;
    };
    const Caso casos[] = {
        {{1, 0, 0, 0, 0}, 1, false},
        {{1, 1, 0, 0, 0}, 1, true},
        {{0, 0, 0, 0, 1}, 1, true},
        {{1, 0, 0, 0, 0}, 2, true},
        {{0, 0, 0, 0, 0}, 1, false},
        {{}, 1, false}, // flags never set
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(n);
        const QString codigo = QString::number(n++);
        Anadir(codigo, {}, c.apl);
        Recordset rs = bd.openRecordset(QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"),
                                        {codigo});
        EXPECT_EQ(UsadoEnOtraApl(rs, c.aplicacion), c.usado);
    }
}

// An account's IBAN prefix is right only when it is the one its digits give.
TEST(IbanCorrecto, PrefijoDeLaCuenta) {
    struct Caso {
        const char* prefijo;
        const char* cuenta;
        bool correcto;
    };
    const Caso casos[] = {
        {"ES91", "21000418450200051332", true},
        {" es91 ", "21000418450200051332", true}, // as stored: blanks and case do not matter
        {"ES90", "21000418450200051332", false},  // check digits wrong
        {"FR91", "21000418450200051332", false},  // another country's
        {"ES91", "2100041845020005133", false},   // one digit short
        {" ", "21000418450200051332", false},     // the prefix of an incomplete account
        {"", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.prefijo) + " " + c.cuenta);
        EXPECT_EQ(IbanCorrecto(QString::fromLatin1(c.prefijo), QString::fromLatin1(c.cuenta)),
                  c.correcto);
    }
}
