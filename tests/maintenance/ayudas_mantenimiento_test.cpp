#include "maintenance/ayudas_mantenimiento.h"

#include "apoyo/apoyo.h"
#include "platform/db/espacio_trabajo.h"
#include "ventana_mantenimiento_base_prueba.h"

#include <gtest/gtest.h>

namespace {

QStringList Textos(const VentanaPrueba& v, std::initializer_list<int> indices) {
    QStringList textos;
    for (const int i : indices)
        textos << v.Cmp(i)->text();
    return textos;
}

} // namespace

// A municipality answer goes into the address fields of the window the target names.
TEST(AsignarResultadoTabla, CamposDeLaVentana) {
    VentanaPrueba clientes(QStringLiteral("CliPro"), {{9, "A"}, {10, "A"}, {35, "A"}, {36, "A"}, {37, "A"}});
    VentanaPrueba socios(QStringLiteral("Socios"), {{13, "A"}, {14, "A"}, {26, "A"}});
    const QString respuesta = QStringLiteral("28079;Madrid;Madrid;");

    QString resultado = respuesta;
    AsignarResultadoTabla(QStringLiteral("CLI"), resultado);
    EXPECT_TRUE(resultado.isEmpty());
    EXPECT_EQ(Textos(clientes, {37, 35, 36, 9, 10}),
              QStringList({"28079", "Madrid", "Madrid", "", ""}));

    resultado = QStringLiteral("41091;Sevilla;Sevilla;");
    AsignarResultadoTabla(QStringLiteral("CLI2"), resultado);
    EXPECT_EQ(Textos(clientes, {37, 9, 10}), QStringList({"28079", "Sevilla", "Sevilla"}));

    resultado = respuesta;
    AsignarResultadoTabla(QStringLiteral("SOC"), resultado);
    EXPECT_EQ(Textos(socios, {26, 13, 14}), QStringList({"28079", "Madrid", "Madrid"}));

    // Any other target, or a window not open, changes no field but still takes the answer.
    for (const char* destino : {"OTRO", "cli", "REP"}) {
        SCOPED_TRACE(destino);
        resultado = QStringLiteral("08019;Barcelona;Barcelona;");
        AsignarResultadoTabla(QString::fromLatin1(destino), resultado);
        EXPECT_TRUE(resultado.isEmpty());
        EXPECT_EQ(clientes.Cmp(37)->text(), QStringLiteral("28079"));
    }
}

TEST(LimpiarCampos, VaciaLaVentana) {
    VentanaPrueba v(QStringLiteral("CliPro"), {{0, "A"}, {125, "A"}});
    v.Cmp(0)->setText(QStringLiteral("x"));
    v.Cmp(125)->setText(QStringLiteral(" "));
    v.LsCmp()->show();
    LimpiarCampos(v);
    EXPECT_EQ(v.Cmp(0)->text(), QString());
    EXPECT_EQ(v.Cmp(125)->text(), QStringLiteral(" ")); // already blank: left as it is
    EXPECT_TRUE(v.LsCmp()->isHidden());
}

TEST(TipoActividadNum, PorLasDosPrimerasLetras) {
    struct Caso {
        const char* texto;
        int tipo;
    };
    const Caso casos[] = {
        {"EMPRESARIAL", 1}, {"profesional", 2}, {"Agraria", 3}, {"ARTISTA", 4},
        {"AR", 4},          {"A", 0},           {"", 0},        {"EXENTO", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TipoActividadNum(QString::fromLatin1(c.texto)), c.tipo);
    }
    EXPECT_EQ(MonedaActual(), QStringLiteral("E"));
}

TEST(BuscarCodigoNif, NifDelContribuyente) {
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd = espacio.createDatabase(dir.ruta(QStringLiteral("RUK16.MDB")));
    for (const char* ddl :
         {"CREATE TABLE ClientesProveedores (Codigo TEXT(9), Contador COUNTER, Nif TEXT(15))",
          "CREATE INDEX Principal ON ClientesProveedores (Codigo, Contador) WITH PRIMARY",
          "CREATE INDEX [CódigoNif] ON ClientesProveedores (Codigo, Nif)",
          "INSERT INTO ClientesProveedores (Codigo, Nif) VALUES ('A', '12345678Z')",
          "INSERT INTO ClientesProveedores (Codigo, Nif) VALUES ('B', 'B12345678')"})
        bd.execute(QString::fromUtf8(ddl));
    Recordset rs = bd.openRecordset(QStringLiteral("ClientesProveedores"));

    EXPECT_TRUE(BuscarCodigoNif(QStringLiteral("A"), QStringLiteral("12345678Z"), rs));
    EXPECT_EQ(rs.index(), QStringLiteral("CódigoNif"));
    EXPECT_FALSE(BuscarCodigoNif(QStringLiteral("A"), QStringLiteral("B12345678"), rs));
    EXPECT_FALSE(BuscarCodigoNif(QStringLiteral("C"), QStringLiteral("12345678Z"), rs));
    EXPECT_TRUE(BuscarCodigoNif(QStringLiteral("B"), QStringLiteral("B12345678"), rs));

    // Four key parts on the current index: currency, register, type, epigraph.
    for (const char* ddl :
         {"CREATE TABLE Epigrafes (Moneda TEXT(1), Registro TEXT(1), Tipo TEXT(1), Epigrafe TEXT(10))",
          "CREATE INDEX Principal ON Epigrafes (Moneda, Registro, Tipo, Epigrafe) WITH PRIMARY",
          "INSERT INTO Epigrafes VALUES ('E', '1', 'A', '653.2')"})
        bd.execute(QString::fromUtf8(ddl));
    Recordset epigrafes = bd.openRecordset(QStringLiteral("Epigrafes"));
    EXPECT_TRUE(BuscarClave4(MonedaActual(), QStringLiteral("1"), QStringLiteral("A"),
                             QStringLiteral("653.2"), epigrafes));
    EXPECT_FALSE(BuscarClave4(MonedaActual(), QStringLiteral("1"), QStringLiteral("A"),
                              QStringLiteral("653.3"), epigrafes));
}
