#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/text/importe.h"

using namespace ErroresJet;

namespace {

class RecordsetConsultaPrueba : public BdPrueba {
protected:
    RecordsetConsultaPrueba() {
        Ddl({"CREATE TABLE Iva (Codigo TEXT(9), Contador COUNTER, Epigrafe TEXT(10), "
             "Base CURRENCY)",
             "CREATE INDEX Principal ON Iva (Codigo, Contador) WITH PRIMARY"});
        for (const char* fila : {"('A', '300', 10)", "('A', '100', 20)", "('B', '200', 30)",
                                 "('A', '200', 40)"})
            bd.execute(QStringLiteral("INSERT INTO Iva (Codigo, Epigrafe, Base) VALUES ") +
                       QString::fromLatin1(fila));
    }

    Recordset DelContribuyente(const char* codigo, int tipo = TipoRecordset::Dynaset) {
        return bd.openRecordset(QStringLiteral("SELECT * FROM [Iva] WHERE Codigo = ? ORDER BY "
                                               "Epigrafe"),
                                {QString::fromLatin1(codigo)}, tipo);
    }
};

} // namespace

// The record windows add a record and move to the last row to show it.
TEST_F(RecordsetConsultaPrueba, UnaFilaAnadidaAparecePorElFinal) {
    Recordset rs = DelContribuyente("A");
    EXPECT_EQ(Todos(rs, QStringLiteral("Epigrafe")), QStringList({"100", "200", "300"}));
    rs.moveFirst();
    rs.addNew();
    rs.setValue(QStringLiteral("Codigo"), QStringLiteral("A"));
    rs.setValue(QStringLiteral("Epigrafe"), QStringLiteral("050"));
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("Epigrafe")).toString(), QStringLiteral("100"));
    EXPECT_EQ(rs.recordCount(), 4);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Epigrafe")).toString(), QStringLiteral("050"));
    EXPECT_EQ(rs.value(QStringLiteral("Contador")).toInt(), 5);
    // Also a row outside the query's condition stays in view once added through it.
    rs.addNew();
    rs.setValue(QStringLiteral("Codigo"), QStringLiteral("Z"));
    rs.update();
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("Z"));
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 4);
}

// A dynaset shows a row's current values and knows a row deleted elsewhere; a snapshot shows the
// rows as they were and cannot be written.
TEST_F(RecordsetConsultaPrueba, DynasetVivoYSnapshotFijo) {
    Recordset dynaset = DelContribuyente("A");
    Recordset snapshot = DelContribuyente("A", TipoRecordset::Snapshot);
    Recordset tabla = bd.openRecordset(QStringLiteral("Iva"));
    tabla.moveFirst(); // A 300
    tabla.edit();
    tabla.setValue(QStringLiteral("Base"), QVariant::fromValue(Importe::desdeEntero(99)));
    tabla.update();
    tabla.moveNext(); // A 100
    tabla.deleteRecord();

    dynaset.moveLast();
    EXPECT_EQ(dynaset.value(QStringLiteral("Base")).value<Importe>(), Importe::desdeEntero(99));
    // A row deleted elsewhere is a deleted record when reached; moving goes past it.
    dynaset.moveFirst();
    EXPECT_EQ(NumeroError([&] { dynaset.value(0); }), RegistroEliminado);
    dynaset.moveNext();
    EXPECT_EQ(dynaset.value(QStringLiteral("Epigrafe")).toString(), QStringLiteral("200"));
    dynaset.movePrevious();
    EXPECT_TRUE(dynaset.bof());
    EXPECT_EQ(dynaset.recordCount(), 2);

    snapshot.moveLast();
    EXPECT_EQ(snapshot.value(QStringLiteral("Base")).value<Importe>(), Importe::desdeEntero(10));
    EXPECT_EQ(snapshot.recordCount(), 3);
    EXPECT_FALSE(snapshot.updatable());
    EXPECT_EQ(NumeroError([&] { snapshot.edit(); }), SoloLectura);
    EXPECT_EQ(NumeroError([&] { snapshot.addNew(); }), SoloLectura);
}

TEST_F(RecordsetConsultaPrueba, EditarDesdeElDynaset) {
    Recordset rs = DelContribuyente("A");
    rs.moveNext();
    rs.edit();
    rs.setValue(QStringLiteral("Epigrafe"), QStringLiteral("250"));
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("Epigrafe")).toString(), QStringLiteral("250"));
    Recordset tabla = bd.openRecordset(QStringLiteral("SELECT Epigrafe FROM Iva ORDER BY Epigrafe"),
                                       TipoRecordset::Snapshot);
    EXPECT_EQ(Todos(tabla, QStringLiteral("Epigrafe")), QStringList({"100", "200", "250", "300"}));

    // A computed column cannot be written.
    Recordset calculado = bd.openRecordset(QStringLiteral("SELECT Codigo & Epigrafe AS Clave, "
                                                          "Base FROM Iva"));
    calculado.edit();
    EXPECT_EQ(NumeroError([&] { calculado.setValue(QStringLiteral("Clave"), QStringLiteral("x")); }),
              CampoNoActualizable);
}

TEST_F(RecordsetConsultaPrueba, FindConCriterioYParametros) {
    Recordset rs = DelContribuyente("A");
    struct Paso {
        const char* metodo;
        const char* criterio;
        QVariantList parametros;
        const char* esperado; // Epigrafe where it stands after, "" for no match
        bool noMatch;
    };
    const Paso pasos[] = {
        {"first", "Base > ?", {QVariant::fromValue(Importe::desdeEntero(15))}, "100", false},
        {"next", "Base > 15", {}, "200", false},
        {"next", "Base > 15", {}, "200", true},
        {"last", "Epigrafe Like '1*' Or Epigrafe = '300'", {}, "300", false},
        {"previous", "Epigrafe = ?", {QStringLiteral("100")}, "100", false},
        {"first", "Contador = 99", {}, "100", true},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(p.metodo),
                                                 QString::fromLatin1(p.criterio))
                         .toStdString());
        const QString criterio = QString::fromLatin1(p.criterio);
        const QByteArray metodo(p.metodo);
        if (metodo == "first")
            rs.findFirst(criterio, p.parametros);
        else if (metodo == "next")
            rs.findNext(criterio, p.parametros);
        else if (metodo == "last")
            rs.findLast(criterio, p.parametros);
        else
            rs.findPrevious(criterio, p.parametros);
        EXPECT_EQ(rs.noMatch(), p.noMatch);
        EXPECT_EQ(rs.value(QStringLiteral("Epigrafe")).toString(), QString::fromLatin1(p.esperado));
    }
    Recordset tabla = bd.openRecordset(QStringLiteral("Iva"));
    EXPECT_EQ(NumeroError([&] { tabla.findFirst(QStringLiteral("Codigo = 'A'")); }),
              OperacionNoAdmitida);
}

// Values reach SQL as parameters, never as text: a quote is just a character.
TEST_F(RecordsetConsultaPrueba, ExecuteConParametros) {
    bd.execute(QStringLiteral("UPDATE Iva SET Epigrafe = ? WHERE Codigo = ?"),
               {QStringLiteral("O'Brien"), QStringLiteral("A")});
    EXPECT_EQ(bd.recordsAffected(), 3);
    Recordset rs = bd.openRecordset(QStringLiteral("SELECT Codigo FROM Iva WHERE Epigrafe = ?"),
                                    {QStringLiteral("O'Brien")});
    EXPECT_EQ(rs.recordCount(), 3);
    bd.execute(QStringLiteral("Delete * From Iva Where Codigo = ?"), {QStringLiteral("A")});
    EXPECT_EQ(bd.recordsAffected(), 3);
    EXPECT_EQ(NumeroError([&] { bd.execute(QStringLiteral("SELECT * FROM Iva")); }),
              ConsultaSeleccion);
    EXPECT_EQ(NumeroError([&] { bd.execute(QStringLiteral("UPDATE Iva SET Base = ?")); }),
              PocosParametros);
    // A statement is all or nothing: one duplicate undoes the other rows.
    bd.execute(QStringLiteral("INSERT INTO Iva (Codigo, Epigrafe) VALUES ('C', '1')"));
    EXPECT_EQ(NumeroError([&] {
                  bd.execute(QStringLiteral("INSERT INTO Iva (Codigo, Contador, Epigrafe) "
                                            "SELECT 'B', Contador, 'x' FROM Iva"));
              }),
              ValoresDuplicados);
    Recordset b = bd.openRecordset(QStringLiteral("SELECT * FROM Iva WHERE Codigo = 'B'"));
    EXPECT_EQ(b.recordCount(), 1);
}
