#include "bd_prueba.h"
#include "platform/db/errores_jet.h"

#include <QPair>

using namespace ErroresJet;

namespace {

// Partners keyed like every per-taxpayer table: code and counter, plus a secondary index.
class RecordsetTablaPrueba : public BdPrueba {
protected:
    RecordsetTablaPrueba() {
        Ddl({"CREATE TABLE Socios (Codigo TEXT(9), Contador COUNTER, Nif TEXT(15), Nombre TEXT(40))",
             "CREATE INDEX Principal ON Socios (Codigo, Contador) WITH PRIMARY",
             "CREATE INDEX [CódigoNif] ON Socios (Codigo, Nif)"});
    }

    // Adds rows in one transaction; a Null Nif for an empty text.
    void Anadir(const QList<QPair<const char*, const char*>>& filas) {
        espacio.beginTrans();
        Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
        for (const auto& [codigo, nif] : filas) {
            rs.addNew();
            rs.setValue(QStringLiteral("Codigo"), QString::fromUtf8(codigo));
            if (*nif)
                rs.setValue(QStringLiteral("Nif"), QString::fromUtf8(nif));
            rs.update();
        }
        espacio.commitTrans();
    }

    static QString Clave(const Recordset& rs) {
        return rs.value(QStringLiteral("Codigo")).toString() + u'/' +
               rs.value(QStringLiteral("Contador")).toString();
    }
};

} // namespace

TEST_F(RecordsetTablaPrueba, SeekEnClaveCompletaYParcial) {
    Anadir({{"A", ""}, {"A", ""}, {"A", ""}, {"B", ""}, {"B", ""}, {"D", ""}});
    struct Caso {
        const char* comparacion;
        QVariantList valores;
        const char* esperado; // "" for no match
    };
    const Caso casos[] = {
        {"=", {"B"}, "B/4"},     {"=", {"B", 5}, "B/5"},  {"=", {"b"}, "B/4"},
        {"=", {"C"}, ""},        {">=", {"C"}, "D/6"},    {">=", {"A", 2}, "A/2"},
        {">", {"B"}, "D/6"},     {">", {"A", 2}, "A/3"},  {">", {"D"}, ""},
        {"<=", {"B"}, "B/5"},    {"<=", {"A", 2}, "A/2"}, {"<", {"B"}, "A/3"},
        {"<", {"A"}, ""},        {"<", {"B", 5}, "B/4"},
    };
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.comparacion),
                                                 c.valores.first().toString())
                         .toStdString());
        rs.seek(QString::fromLatin1(c.comparacion), c.valores);
        EXPECT_EQ(rs.noMatch(), !*c.esperado);
        if (*c.esperado)
            EXPECT_EQ(Clave(rs), QString::fromLatin1(c.esperado));
        else
            EXPECT_EQ(NumeroError([&] { rs.value(0); }), SinRegistroActivo);
    }
    // From a record found, the walk goes on in index order.
    rs.seek(QStringLiteral(">="), {QStringLiteral("A"), 3});
    EXPECT_EQ(HastaElFinal(rs, QStringLiteral("Contador")), QStringList({"3", "4", "5", "6"}));
}

// Spanish order: case does not count, accents do, ñ comes after n.
TEST_F(RecordsetTablaPrueba, ColacionEnElOrdenYEnSeek) {
    Anadir({{"peo", ""}, {"PEÑA", ""}, {"penz", ""}, {"pena", ""}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    EXPECT_EQ(Todos(rs, QStringLiteral("Codigo")), QStringList({"pena", "penz", "PEÑA", "peo"}));
    rs.seek(QStringLiteral("="), {QStringLiteral("peña")});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("PEÑA"));
    rs.seek(QStringLiteral("="), {QStringLiteral("PENA")});
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("pena"));
    // "PEÑA" and "peña" are the same key.
    Ddl({"CREATE UNIQUE INDEX Nombres ON Socios (Nombre)"});
    rs = bd.openRecordset(QStringLiteral("Socios"));
    rs.moveFirst();
    rs.edit();
    rs.setValue(QStringLiteral("Nombre"), QStringLiteral("peña"));
    rs.update();
    rs.moveNext();
    rs.edit();
    rs.setValue(QStringLiteral("Nombre"), QStringLiteral("PEÑA"));
    EXPECT_EQ(NumeroError([&] { rs.update(); }), ValoresDuplicados);
}

// A table recordset is live: a row added or changed takes its place in the index order at once,
// also while earlier rows are being walked.
TEST_F(RecordsetTablaPrueba, UnaFilaNuevaOcupaSuSitio) {
    Anadir({{"A", ""}, {"C", ""}, {"E", ""}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    ASSERT_EQ(Clave(rs), QStringLiteral("A/1"));
    rs.addNew();
    rs.setValue(QStringLiteral("Codigo"), QStringLiteral("B"));
    EXPECT_EQ(rs.value(QStringLiteral("Contador")).toInt(), 4) << "numbered from AddNew on";
    rs.update();
    EXPECT_EQ(Clave(rs), QStringLiteral("A/1")) << "the current record stays";
    rs.moveNext();
    EXPECT_EQ(Clave(rs), QStringLiteral("B/4"));

    // A changed key moves the record; it stays current.
    rs.edit();
    rs.setValue(QStringLiteral("Codigo"), QStringLiteral("D"));
    rs.update();
    EXPECT_EQ(Clave(rs), QStringLiteral("D/4"));
    rs.moveNext();
    EXPECT_EQ(Clave(rs), QStringLiteral("E/3"));
    rs.setBookmark(rs.lastModified());
    rs.movePrevious();
    EXPECT_EQ(Clave(rs), QStringLiteral("C/2"));
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_F(RecordsetTablaPrueba, EditarYActualizarUnRegistroAlQueSeHaMovido) {
    Anadir({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    rs.moveNext();
    rs.moveNext();
    rs.edit();
    rs.setValue(QStringLiteral("Nombre"), QStringLiteral("Tercero"));
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C"));
    EXPECT_EQ(Todos(rs, QStringLiteral("Nombre")), QStringList({"", "", "Tercero", ""}));
    // Moving away drops an edit in progress.
    rs.moveFirst();
    rs.edit();
    rs.setValue(QStringLiteral("Nombre"), QStringLiteral("Perdido"));
    rs.moveNext();
    EXPECT_EQ(NumeroError([&] { rs.update(); }), UpdateSinEdicion);
    EXPECT_EQ(Todos(rs, QStringLiteral("Nombre")).first(), QString());
}

TEST_F(RecordsetTablaPrueba, BofEofComoElMotor) {
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    EXPECT_TRUE(rs.bof() && rs.eof());
    EXPECT_EQ(NumeroError([&] { rs.moveFirst(); }), SinRegistroActivo);
    EXPECT_EQ(NumeroError([&] { rs.moveNext(); }), SinRegistroActivo);

    Anadir({{"A", ""}, {"B", ""}});
    rs.requery();
    EXPECT_FALSE(rs.bof() || rs.eof());
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(NumeroError([&] { rs.value(0); }), SinRegistroActivo);
    EXPECT_EQ(NumeroError([&] { rs.movePrevious(); }), SinRegistroActivo);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("A"));
    rs.move(5);
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(NumeroError([&] { rs.moveNext(); }), SinRegistroActivo);
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("B"));
}

TEST_F(RecordsetTablaPrueba, UnClonConservaSuPropiaPosicion) {
    Anadir({{"A", ""}, {"B", ""}, {"C", ""}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    rs.moveNext();
    Recordset clon = rs.clone();
    EXPECT_EQ(NumeroError([&] { clon.value(0); }), SinRegistroActivo) << "a clone starts nowhere";
    clon.moveLast();
    EXPECT_EQ(clon.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C"));
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("B"));
    clon.setBookmark(rs.bookmark());
    clon.moveNext();
    EXPECT_EQ(clon.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C"));
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("B"));

    // A record deleted through the clone is deleted for the original too.
    clon.movePrevious();
    clon.deleteRecord();
    EXPECT_EQ(NumeroError([&] { rs.value(0); }), RegistroEliminado);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C"));
    EXPECT_EQ(NumeroError([&] { rs.setBookmark(QByteArray(8, '\x7f')); }), MarcadorNoValido);
}

TEST_F(RecordsetTablaPrueba, BorrarDejaElRegistroBorradoHastaMoverse) {
    Anadir({{"A", ""}, {"B", ""}, {"C", ""}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    rs.moveNext();
    rs.deleteRecord();
    EXPECT_EQ(NumeroError([&] { rs.value(0); }), RegistroEliminado);
    EXPECT_EQ(NumeroError([&] { rs.edit(); }), RegistroEliminado);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C"));
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("A"));
}

TEST_F(RecordsetTablaPrueba, CambioDeIndice) {
    Anadir({{"A", "3"}, {"A", "1"}, {"B", "0"}, {"A", "2"}});
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    EXPECT_EQ(rs.index(), QStringLiteral("Principal"));
    rs.moveNext();
    rs.setIndex(QStringLiteral("códigonif"));
    EXPECT_EQ(rs.value(QStringLiteral("Nif")).toString(), QStringLiteral("1")) << "record kept";
    EXPECT_EQ(HastaElFinal(rs, QStringLiteral("Nif")), QStringList({"1", "2", "3", "0"}));
    rs.seek(QStringLiteral("="), {QStringLiteral("A"), QStringLiteral("2")});
    EXPECT_EQ(rs.value(QStringLiteral("Contador")).toInt(), 4);
    EXPECT_EQ(NumeroError([&] { rs.setIndex(QStringLiteral("Otro")); }), NoEsIndice);
    rs.setIndex(QString());
    EXPECT_EQ(NumeroError([&] { rs.seek(QStringLiteral("="), {QStringLiteral("A")}); }),
              SinIndiceActivo);
}

// Walking an index whose fields may be Null, or sorted downwards, both ways and over more rows
// than one read brings.
TEST_F(RecordsetTablaPrueba, IndicesConNulosYDescendentes) {
    Ddl({"CREATE INDEX Bajando ON Socios (Nif DESC, Codigo)"});
    QList<QPair<const char*, const char*>> filas;
    QList<QByteArray> nifs;
    for (int i = 0; i < 40; ++i)
        nifs.append(i % 3 == 0 ? QByteArray() : QByteArray::number(100 + (i * 7) % 40));
    for (const QByteArray& n : nifs)
        filas.append(qMakePair("A", n.constData()));
    Anadir(filas);

    struct Caso {
        const char* indice;
        QStringList esperado; // Nif, "" for Null
    };
    QStringList nulosPrimero, desc;
    for (const QByteArray& n : nifs)
        if (n.isEmpty())
            nulosPrimero << QString();
    QStringList valores;
    for (const QByteArray& n : nifs)
        if (!n.isEmpty())
            valores << QString::fromLatin1(n);
    valores.sort();
    nulosPrimero += valores;
    for (auto it = valores.crbegin(); it != valores.crend(); ++it)
        desc << *it;
    for (const QByteArray& n : nifs)
        if (n.isEmpty())
            desc << QString();
    const Caso casos[] = {{"CódigoNif", nulosPrimero}, {"Bajando", desc}};
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        rs.setIndex(QString::fromUtf8(c.indice));
        EXPECT_EQ(Todos(rs, QStringLiteral("Nif")), c.esperado);
        QStringList atras;
        rs.moveLast();
        while (!rs.bof()) {
            atras.prepend(rs.value(QStringLiteral("Nif")).toString());
            rs.movePrevious();
        }
        EXPECT_EQ(atras, c.esperado);
    }
}

// The counter: numbered by the layer from AddNew on, written explicitly by copies and imports, not
// unique on its own, and always above every value in the table, whoever wrote it.
TEST_F(RecordsetTablaPrueba, Contador) {
    Recordset rs = bd.openRecordset(QStringLiteral("Socios"));
    auto anadir = [&](const char* codigo, QVariant contador) {
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        if (contador.isValid())
            rs.setValue(QStringLiteral("Contador"), contador);
        const int asignado = rs.value(QStringLiteral("Contador")).toInt();
        rs.update();
        return asignado;
    };
    EXPECT_EQ(anadir("A", {}), 1);
    EXPECT_EQ(anadir("A", {}), 2);
    EXPECT_EQ(anadir("A", 100), 100);
    EXPECT_EQ(anadir("B", 2), 2) << "the same counter under another code";
    EXPECT_EQ(anadir("A", {}), 101);
    rs.seek(QStringLiteral("="), {QStringLiteral("A"), 101});
    rs.deleteRecord();
    EXPECT_EQ(anadir("A", {}), 102) << "a deleted number is not given again";

    bd.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) SELECT Codigo, 'X' FROM Socios "
                              "WHERE Codigo = 'A'"));
    EXPECT_EQ(bd.recordsAffected(), 4);
    bd.execute(QStringLiteral("INSERT INTO Socios (Codigo, Contador) VALUES ('C', 500)"));
    EXPECT_EQ(anadir("A", {}), 501);
    Recordset copias = bd.openRecordset(QStringLiteral("SELECT Contador FROM Socios WHERE Nif = 'X' "
                                                       "ORDER BY Contador"));
    EXPECT_EQ(Todos(copias, QStringLiteral("Contador")), QStringList({"103", "104", "105", "106"}));

    // Another program writing the same file in between.
    EspacioTrabajo otro;
    BaseDatos suya = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    Recordset r2 = suya.openRecordset(QStringLiteral("Socios"));
    r2.addNew();
    r2.setValue(QStringLiteral("Codigo"), QStringLiteral("Z"));
    rs.addNew();
    rs.setValue(QStringLiteral("Codigo"), QStringLiteral("Z"));
    r2.update();
    rs.update();
    rs.setBookmark(rs.lastModified());
    r2.setBookmark(r2.lastModified());
    EXPECT_EQ(r2.value(QStringLiteral("Contador")).toInt(), 502);
    EXPECT_EQ(rs.value(QStringLiteral("Contador")).toInt(), 503);
}
