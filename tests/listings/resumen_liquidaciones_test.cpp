#include "listings/resumen_liquidaciones.h"

#include "apoyo/bloqueo_externo.h"
#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "impresos/fuente_impreso.h"
#include "listings/listado_liquidaciones.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"
#include "resumen_prueba.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Named apart: the test files of this folder share one unit.
namespace pruebas_resumen_liquidaciones {

[[maybe_unused]] const auto* const kEspacioResumen =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

using Estado = ValorTrimestre::Estado;
using resumen_prueba::Lineas;
using resumen_prueba::TextoPdf;

Importe Euros(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

QStringList Textos(const ValoresTrimestres& valores) {
    QStringList t;
    for (const ValorTrimestre& v : valores)
        t << v.texto();
    return t;
}

QStringList Lista(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// The quarters from the stored results by period: a stored quarter reads its result, zero as
// "Sin actividad"; a monthly filer's quarter is the sum of its months, marked when one is
// missing; nothing stored is "No realizado".
TEST(ResumenLiquidaciones, TrimestresDeLosPeriodosGuardados) {
    struct Caso {
        const char* nombre;
        QList<std::pair<const char*, const char*>> guardados; // period, amount
        QStringList esperado;
    };
    const Caso casos[] = {
        {"nada guardado",
         {},
         Lista({"No realizado", "No realizado", "No realizado", "No realizado"})},
        {"trimestres guardados, cero y negativo",
         {{"1", "1234.5"}, {"2", "0"}, {"4", "-80.25"}},
         Lista({"1.234,50", "Sin actividad", "No realizado", "-80,25"})},
        {"un importe de cuatro decimales se redondea al céntimo al mostrarlo",
         {{"1", "10.005"}},
         Lista({"10,01", "No realizado", "No realizado", "No realizado"})},
        // The months of a quarter add up exactly: 0,10 + 0,20 is 0,30.
        {"mensual completo",
         {{"01", "0.1"}, {"02", "0.2"}, {"03", "1000"}},
         Lista({"1.000,30", "No realizado", "No realizado", "No realizado"})},
        {"mensual con un mes sin liquidar",
         {{"04", "100"}, {"06", "50.5"}},
         Lista({"No realizado", "150,50 *", "No realizado", "No realizado"})},
        {"mensual sin actividad",
         {{"07", "0"}, {"08", "0"}, {"09", "0"}},
         Lista({"No realizado", "No realizado", "Sin actividad", "No realizado"})},
        {"mensual sin actividad y un mes sin liquidar",
         {{"10", "0"}},
         Lista({"No realizado", "No realizado", "No realizado", "Sin actividad *"})},
        // A month does not count twice: the quarter's own form is the quarter.
        {"el trimestre manda sobre sus meses",
         {{"1", "300"}, {"01", "100"}},
         Lista({"300,00", "No realizado", "No realizado", "No realizado"})},
        {"un año no es un trimestre",
         {{"A", "500"}, {"13", "1"}},
         Lista({"No realizado", "No realizado", "No realizado", "No realizado"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QHash<QString, Importe> guardados;
        for (const auto& [periodo, importe] : c.guardados)
            guardados.insert(QString::fromLatin1(periodo), Euros(importe));
        EXPECT_EQ(Textos(ValoresDePeriodos(guardados)), c.esperado);
    }
}

// A civil partnership's quarter: the sum of the partners that have an amount (a plain number);
// "Sin actividad" only when every partner filed without activity; otherwise "No realizado".
TEST(ResumenLiquidaciones, TotalesDeLosSocios) {
    const auto valor = [](Estado estado, const char* importe = "0", bool faltaMes = false) {
        ValorTrimestre v;
        v.estado = estado;
        v.importe = Euros(importe);
        v.faltaMes = faltaMes;
        return v;
    };
    const ValorTrimestre nada = valor(Estado::NoRealizado);
    const ValorTrimestre sin = valor(Estado::SinActividad);
    const ValoresTrimestres ana = {valor(Estado::Importe, "1234.5"), sin, sin, nada};
    const ValoresTrimestres luis = {valor(Estado::Importe, "-34.5"), sin, nada, nada};
    const ValoresTrimestres eva = {nada, sin, valor(Estado::Importe, "10", true), nada};
    struct Caso {
        const char* nombre;
        QList<ValoresTrimestres> socios;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"sin socios", {}, Lista({"No realizado", "No realizado", "No realizado", "No realizado"})},
        {"dos socios",
         {ana, luis},
         Lista({"1200", "Sin actividad", "No realizado", "No realizado"})},
        {"tres socios", {ana, luis, eva}, Lista({"1200", "Sin actividad", "10 *", "No realizado"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Textos(TotalesSocios(c.socios)), c.esperado);
    }
}

// Each model's result box is a "fija" line of its form, named as read by the summary, of an
// amount; and every box the forms give the summary is in the table.
TEST(ResumenLiquidaciones, CasillasDeResultadoFijadasEnLosImpresos) {
    const QStringList usos = {QStringLiteral("settlements summary"),
                              QStringLiteral("resumen de liquidaciones")};
    const auto delResumen = [&](const CasillaFija& f) {
        for (const QString& u : usos)
            if (f.uso.contains(u, Qt::CaseInsensitive)) return true;
        return false;
    };
    QSet<QString> vistos;
    const QDir dir(QStringLiteral(RUK_DATOS "/forms"));
    for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QFileInfo::exists(dir.filePath(c + QStringLiteral("/modelo.txt")))) continue;
        const ModeloFuente m = LeerModelo(dir.filePath(c));
        for (const CasillaFija& f : m.fijas) {
            if (!delResumen(f)) continue;
            SCOPED_TRACE(
                QStringLiteral("%1 %2/%3").arg(m.codigo).arg(f.hoja).arg(f.numero).toStdString());
            const ModeloResumen* fila = nullptr;
            for (const ModeloResumen& r : ModelosResumen())
                if (m.codigo == QLatin1String(r.modelo)) fila = &r;
            ASSERT_NE(fila, nullptr);
            EXPECT_EQ(f.hoja, fila->hoja);
            EXPECT_EQ(f.numero, fila->casilla);
            EXPECT_EQ(f.tipos, QStringLiteral("N"));
            vistos.insert(m.codigo);
        }
    }
    for (const ModeloResumen& r : ModelosResumen())
        EXPECT_TRUE(vistos.contains(QLatin1String(r.modelo))) << r.modelo;
    // The boxes as the forms' figures name them: 303 [71], 111 amount to pay, 115 [06] result,
    // 130 [19], 131 [15]; the results of the IGIC working sheets 420 and 421.
    struct Esperado {
        const char* modelo;
        const char* titulo;
        int hoja, casilla;
    };
    const Esperado esperados[] = {{"110", "Modelo 111", 1, 25},
                                  {"115", "Modelo 115", 1, 6},
                                  {"130", "Modelo 130", 1, 15},
                                  {"131", "Modelo 131", 1, 12},
                                  {"303", "Modelo 303", 4, 34},
                                  {"420", "Modelo 420", 1, 20},
                                  {"421", "Modelo 421", 1, 17}};
    ASSERT_EQ(ModelosResumen().size(), std::size(esperados));
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        SCOPED_TRACE(esperados[i].modelo);
        const ModeloResumen& r = ModelosResumen()[i];
        EXPECT_STREQ(r.modelo, esperados[i].modelo);
        EXPECT_STREQ(r.titulo, esperados[i].titulo);
        EXPECT_EQ(r.hoja, esperados[i].hoja);
        EXPECT_EQ(r.casilla, esperados[i].casilla);
    }
}

// A code that would change a query pasted from it: every key reaches SQL bound.
const QString kCodigo = QStringLiteral("X'or'1'=1");

class ResumenGuardado : public ::testing::Test {
protected:
    ResumenGuardado() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Contribuyente(kCodigo, QStringLiteral("No"));
        Servicios() = ServiciosMantenimiento();
    }
    ~ResumenGuardado() override { Servicios() = ServiciosMantenimiento(); }

    static void Contribuyente(const QString& codigo, const QString& sociedad) {
        DbGeneral.execute(
            QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1, Nif, Apellido1, "
                           "Apellido2, Nombre, SociedadCivil) VALUES (?, 1, ?, ?, ?, "
                           "?, ?)"),
            {codigo, QStringLiteral("12345678Z"), QStringLiteral("PEÑA"), QStringLiteral("RUIZ"),
             QStringLiteral("ANA"), sociedad});
        RsContribuyentes.requery();
    }
    // One box of a stored form; a Null amount for an empty box.
    static void Guardar(const QString& clave, const char* modelo, const char* periodo, int hoja,
                        int casilla, const QVariant& valor) {
        DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                       "IndexCampo, TipoCampo, ValorNume) VALUES (?, ?, ?, ?, ?, "
                                       "'N', ?)"),
                        {clave, QString(QString::fromLatin1(modelo) + u'E'),
                         QString::fromLatin1(periodo), hoja, casilla, valor});
    }
    static void Socio(const QString& codigo, const QString& nif, const QString& apellido) {
        DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1, Apellido2, "
                                       "Nombre) VALUES (?, ?, ?, ?, ?)"),
                        {codigo, nif, apellido, QStringLiteral("GIL"), QStringLiteral("JUAN")});
    }
    static const FilaResumen& Fila(const ResumenLiquidaciones& r, const char* modelo) {
        for (const FilaResumen& f : r.filas)
            if (qstrcmp(f.modelo->modelo, modelo) == 0) return f;
        throw std::logic_error("sin fila");
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
};

// A taxpayer's own forms: a stored result, a zero or empty one, a missing quarter; other boxes,
// other models and other taxpayers' forms are not read; a yearly return stored for any period is
// made, the rest pending.
TEST_F(ResumenGuardado, TrimestresGuardadosCeroYSinRealizar) {
    const QString clave = QStringLiteral("E") + kCodigo;
    Guardar(clave, "303", "1", 4, 34, 198.0);
    Guardar(clave, "303", "1", 4, 33, 999.0); // another box of the same form
    Guardar(clave, "303", "2", 4, 34, 0.0);
    Guardar(clave, "303", "3", 4, 34, QVariant());
    Guardar(clave, "110", "2", 1, 25, 1500.4);
    Guardar(clave, "110", "2", 1, 24, 7.0);
    Guardar(clave, "115", "4", 1, 6, -12.5);
    Guardar(clave, "130", "1", 1, 15, 0.0);
    Guardar(clave, "131", "3", 1, 12, 45.0);
    Guardar(clave, "390", "A", 1, 1, 1.0);
    Guardar(clave, "347", "A", 2, 7, QVariant());
    // Another taxpayer, a partner's form of the same NIF, and a model not in the summary.
    Guardar(QStringLiteral("EOTRO"), "303", "4", 4, 34, 50.0);
    Guardar(QStringLiteral("S12345678Z"), "130", "2", 1, 15, 60.0);
    Guardar(QStringLiteral("EOTRO"), "180", "A", 1, 1, 1.0);
    Guardar(clave, "111", "1", 1, 25, 5.0);

    const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(kCodigo);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nif, QStringLiteral("12345678Z"));
    EXPECT_EQ(r->nombre, QStringLiteral("PEÑA RUIZ ANA"));
    const QStringList nada =
        Lista({"No realizado", "No realizado", "No realizado", "No realizado"});
    EXPECT_EQ(Textos(Fila(*r, "303").valores),
              Lista({"198,00", "Sin actividad", "Sin actividad", "No realizado"}));
    EXPECT_EQ(Textos(Fila(*r, "110").valores),
              Lista({"No realizado", "1.500,40", "No realizado", "No realizado"}));
    EXPECT_EQ(Textos(Fila(*r, "115").valores),
              Lista({"No realizado", "No realizado", "No realizado", "-12,50"}));
    EXPECT_EQ(Textos(Fila(*r, "130").valores),
              Lista({"Sin actividad", "No realizado", "No realizado", "No realizado"}));
    EXPECT_EQ(Textos(Fila(*r, "131").valores),
              Lista({"No realizado", "No realizado", "45,00", "No realizado"}));
    QStringList hechas;
    for (const InformativaResumen& i : r->informativas)
        hechas << i.modelo + (i.realizada ? QStringLiteral(" R") : QStringLiteral(" P"));
    EXPECT_EQ(hechas, Lista({"180 P", "184 P", "190 P", "390 R", "347 R", "425 P"}));
    for (const FilaResumen& f : r->filas)
        EXPECT_FALSE(f.detalle) << f.modelo->modelo;
    EXPECT_FALSE(r->faltanMeses());

    EXPECT_FALSE(LeerResumenLiquidaciones(QStringLiteral("NOHAY")));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The Canary Islands' quarters under their own heading, after the VAT's: 420 and 421 read from
// their result boxes as the other models. A model 184 return is where its window keeps it: a
// cover of the taxpayer makes it done, one of another taxpayer does not, and a data file that
// never had its tables leaves it pending.
TEST_F(ResumenGuardado, IgicY184Guardados) {
    const QString clave = QStringLiteral("E") + kCodigo;
    Guardar(clave, "420", "1", 1, 20, 310.25);
    Guardar(clave, "420", "1", 1, 19, 99.0); // the quota carried, not the result
    Guardar(clave, "420", "2", 1, 20, 0.0);
    Guardar(clave, "420", "4", 1, 20, -45.5);
    Guardar(clave, "421", "3", 1, 17, 1234.56);
    Guardar(clave, "421", "3", 1, 16, 7.0);
    Guardar(QStringLiteral("EOTRO"), "421", "1", 1, 17, 5.0);
    const auto informativas = [&] {
        const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(kCodigo);
        QStringList hechas;
        for (const InformativaResumen& i : r->informativas)
            hechas << i.modelo + (i.realizada ? QStringLiteral(" R") : QStringLiteral(" P"));
        return hechas;
    };
    for (const QString& t : TablasDeclaracion184())
        DbDatos.execute(u"DROP TABLE [" + t + u']');
    EXPECT_EQ(informativas(), Lista({"180 P", "184 P", "190 P", "390 P", "347 P", "425 P"}));
    for (const QString& t : TablasDeclaracion184())
        CrearTablaDatos(DbDatos, t);
    DbDatos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo) VALUES ('OTRO')"));
    // Stored forms under the bare code are not the 184's.
    Guardar(kCodigo, "184", "A", 1, 1, 1.0);
    EXPECT_EQ(informativas(), Lista({"180 P", "184 P", "190 P", "390 P", "347 P", "425 P"}));
    DbDatos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo) VALUES (?)"), {kCodigo});
    EXPECT_EQ(informativas(), Lista({"180 P", "184 R", "190 P", "390 P", "347 P", "425 P"}));

    const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(kCodigo);
    ASSERT_TRUE(r);
    EXPECT_EQ(Textos(Fila(*r, "420").valores),
              Lista({"310,25", "Sin actividad", "No realizado", "-45,50"}));
    EXPECT_EQ(Textos(Fila(*r, "421").valores),
              Lista({"No realizado", "No realizado", "1.234,56", "No realizado"}));
    Informes::FilasLista ninguna({}, {});
    const Informes::Maquetacion m = Informes::Maquetar(InformeResumenLiquidaciones(*r), ninguna);
    ASSERT_EQ(m.paginas(), 1);
    EXPECT_TRUE(m.textos(0).contains(QStringLiteral(" I G I C")));
    const QString ruta = instalacion.dir.ruta(QStringLiteral("igic.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList lineas = Lineas(TextoPdf(ruta));
    const qsizetype iva = lineas.indexOf(QStringLiteral("IVA Trimestre Trimestre Trimestre Trimestre"));
    ASSERT_GE(iva, 0) << lineas.join(u'\n').toStdString();
    const QStringList esperadas = {
        QStringLiteral("Modelo 303 No realizado No realizado No realizado No realizado"),
        QStringLiteral("Primer Segundo Tercer Cuarto"),
        QStringLiteral("IGIC Trimestre Trimestre Trimestre Trimestre"),
        QStringLiteral("Modelo 420 310,25 Sin actividad No realizado -45,50"),
        QStringLiteral("Modelo 421 No realizado No realizado 1.234,56 No realizado"),
        QStringLiteral("Otras Declaraciones Informativas"),
    };
    EXPECT_EQ(lineas.mid(iva + 1, esperadas.size()), esperadas) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A civil partnership of six partners: its models 130 and 131 are its partners' forms. The total
// of a quarter counts all six, the detail shows the first five; a quarter in which every partner
// filed without activity is "Sin actividad". The taxpayer's own forms of those models are not
// read, those of the other models are.
TEST_F(ResumenGuardado, SociedadDeSeisSocios) {
    const QString sociedad = QStringLiteral("SC1");
    Contribuyente(sociedad, QStringLiteral("Sí"));
    const char* const nifs[] = {"11111111H", "22222222J", "33333333P",
                                "44444444A", "55555555K", "66666666Q"};
    for (int i = 0; i < 6; ++i)
        Socio(sociedad, QString::fromLatin1(nifs[i]), QStringLiteral("SOCIO %1").arg(i + 1));
    // Q1: each partner 100,10 times its number (2.102,10 in all: 100,10 × 21); Q2: only the sixth,
    // 50,00; Q3: every partner without activity; Q4: nobody.
    for (int i = 0; i < 6; ++i) {
        const QString clave = QStringLiteral("S") + QString::fromLatin1(nifs[i]);
        Guardar(clave, "130", "1", 1, 15, 100.10 * (i + 1));
        Guardar(clave, "130", "3", 1, 15, 0.0);
    }
    Guardar(QStringLiteral("S66666666Q"), "130", "2", 1, 15, 50.0);
    Guardar(QStringLiteral("ESC1"), "130", "4", 1, 15, 999.0);
    Guardar(QStringLiteral("ESC1"), "303", "4", 4, 34, 321.0);

    const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(sociedad);
    ASSERT_TRUE(r);
    const FilaResumen& m130 = Fila(*r, "130");
    EXPECT_EQ(Textos(m130.valores), Lista({"2102,1", "50", "Sin actividad", "No realizado"}));
    EXPECT_TRUE(m130.detalle);
    ASSERT_EQ(m130.socios.size(), 6);
    EXPECT_EQ(m130.socios[5].nif, QStringLiteral("66666666Q"));
    EXPECT_EQ(Textos(m130.socios[0].valores),
              Lista({"100,10", "No realizado", "Sin actividad", "No realizado"}));
    const FilaResumen& m131 = Fila(*r, "131");
    EXPECT_FALSE(m131.detalle);
    EXPECT_EQ(Textos(m131.valores),
              Lista({"No realizado", "No realizado", "No realizado", "No realizado"}));
    EXPECT_EQ(r->filaDetalle(), &m130);
    EXPECT_EQ(Textos(Fila(*r, "303").valores),
              Lista({"No realizado", "No realizado", "No realizado", "321,00"}));

    Informes::FilasLista ninguna({}, {});
    const Informes::Maquetacion m = Informes::Maquetar(InformeResumenLiquidaciones(*r), ninguna);
    ASSERT_EQ(m.paginas(), 1);
    const QStringList textos = m.textos(0);
    EXPECT_TRUE(textos.contains(QStringLiteral("** Modelo 130")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Modelo 131")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Detalle Modelo 130 **")));
    EXPECT_TRUE(textos.contains(QStringLiteral("55555555K")));
    EXPECT_TRUE(textos.contains(QStringLiteral("SOCIO 5 GIL JUAN")));
    EXPECT_FALSE(textos.contains(QStringLiteral("66666666Q")));
    EXPECT_FALSE(textos.contains(QStringLiteral("SOCIO 6 GIL JUAN")));

    const QString ruta = instalacion.dir.ruta(QStringLiteral("sociedad.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList lineas = Lineas(TextoPdf(ruta));
    const qsizetype fila130 =
        lineas.indexOf(QStringLiteral("** Modelo 130 2102,1 50 Sin actividad No realizado"));
    EXPECT_GE(fila130, 0) << lineas.join(u'\n').toStdString();
    const qsizetype detalle = lineas.indexOf(QStringLiteral("Detalle Modelo 130 **"));
    ASSERT_GT(detalle, fila130) << lineas.join(u'\n').toStdString();
    const QStringList esperadas = {
        QStringLiteral("CIF / DNI Apellidos y Nombre / Razón Social Trimestre 1 Trimestre 2 "
                       "Trimestre 3 Trimestre 4"),
        QStringLiteral("11111111H SOCIO 1 GIL JUAN 100,10 No realizado Sin actividad No realizado"),
        QStringLiteral("22222222J SOCIO 2 GIL JUAN 200,20 No realizado Sin actividad No realizado"),
        QStringLiteral("33333333P SOCIO 3 GIL JUAN 300,30 No realizado Sin actividad No realizado"),
        QStringLiteral("44444444A SOCIO 4 GIL JUAN 400,40 No realizado Sin actividad No realizado"),
        QStringLiteral("55555555K SOCIO 5 GIL JUAN 500,50 No realizado Sin actividad No realizado"),
        TextoFecha(Hoy()) + QStringLiteral(" Página 1 de 1"),
    };
    EXPECT_EQ(lineas.mid(detalle + 1), esperadas) << lineas.join(u'\n').toStdString();
}

// Only "Sí" makes a civil partnership: a taxpayer marked "No", with the mark empty or never set
// reads its own 130 though it has partners.
TEST_F(ResumenGuardado, SoloSiEsSociedadSeLeenLosSocios) {
    struct Caso {
        const char* codigo;
        QVariant sociedad;
        const char* primero;
    } casos[] = {{"SC3", QStringLiteral("Sí"), "10"},
                 {"SC4", QStringLiteral("No"), "70,00"},
                 {"SC5", QStringLiteral(""), "70,00"},
                 {"SC6", QVariant(), "70,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1, Nif, "
                                         "SociedadCivil) VALUES (?, 1, '12345678Z', ?)"),
                          {codigo, c.sociedad});
        Socio(codigo, QStringLiteral("11111111H"), QStringLiteral("UNO"));
        Guardar(QStringLiteral("S11111111H"), "130", "1", 1, 15, 10.0);
        Guardar(u'E' + codigo, "130", "1", 1, 15, 70.0);
        const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(codigo);
        ASSERT_TRUE(r);
        EXPECT_EQ(Textos(Fila(*r, "130").valores).value(0), QString::fromUtf8(c.primero));
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
    }
}

// Both partner models with results: both rows marked, the detail is model 131's.
TEST_F(ResumenGuardado, SociedadConLosDosModelos) {
    const QString sociedad = QStringLiteral("SC2");
    Contribuyente(sociedad, QStringLiteral("Sí"));
    Socio(sociedad, QStringLiteral("11111111H"), QStringLiteral("UNO"));
    Guardar(QStringLiteral("S11111111H"), "130", "1", 1, 15, 10.0);
    Guardar(QStringLiteral("S11111111H"), "131", "2", 1, 12, 20.0);
    const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(sociedad);
    ASSERT_TRUE(r);
    EXPECT_TRUE(Fila(*r, "130").detalle);
    EXPECT_TRUE(Fila(*r, "131").detalle);
    EXPECT_EQ(r->filaDetalle(), &Fila(*r, "131"));
    Informes::FilasLista ninguna({}, {});
    const QStringList textos =
        Informes::Maquetar(InformeResumenLiquidaciones(*r), ninguna).textos(0);
    EXPECT_TRUE(textos.contains(QStringLiteral("** Modelo 130")));
    EXPECT_TRUE(textos.contains(QStringLiteral("** Modelo 131")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Detalle Modelo 131 **")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Detalle Modelo 130 **")));
}

// A monthly filer, read back from the PDF: each quarter the sum of its stored months, the one with
// a missing month marked, with the footnote; the page's heads and footer.
TEST_F(ResumenGuardado, DeclaranteMensualEnPdf) {
    const QString clave = QStringLiteral("E") + kCodigo;
    // Q1: 1.000,00 + 2.000,25 + 0,75 = 3.001,00; Q2: April and June, May missing:
    // 400,00 + 100,50 = 500,50; Q3: nothing; Q4 filed by quarter.
    Guardar(clave, "303", "01", 4, 34, 1000.0);
    Guardar(clave, "303", "02", 4, 34, 2000.25);
    Guardar(clave, "303", "03", 4, 34, 0.75);
    Guardar(clave, "303", "04", 4, 34, 400.0);
    Guardar(clave, "303", "06", 4, 34, 100.5);
    Guardar(clave, "303", "4", 4, 34, 7.0);
    Guardar(clave, "110", "01", 1, 25, 30.0);
    Guardar(clave, "110", "02", 1, 25, 0.0);
    Guardar(clave, "110", "03", 1, 25, 12.0);
    Guardar(clave, "180", "A", 1, 3, 1.0);

    const std::optional<ResumenLiquidaciones> r = LeerResumenLiquidaciones(kCodigo);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->faltanMeses());
    Informes::FilasLista ninguna({}, {});
    const Informes::Maquetacion m = Informes::Maquetar(InformeResumenLiquidaciones(*r), ninguna);
    ASSERT_EQ(m.paginas(), 1);
    EXPECT_TRUE(m.textos(0).contains(QStringLiteral(" I R P F")));
    EXPECT_TRUE(m.textos(0).contains(QStringLiteral(" I V A")));
    EXPECT_TRUE(m.textos(0).contains(QStringLiteral("Primer      Trimestre")));
    const QString ruta = instalacion.dir.ruta(QStringLiteral("resumen.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QString texto = TextoPdf(ruta);
    const QStringList lineas = Lineas(texto);
    const QStringList esperadas = {
        QStringLiteral("Resumen de Liquidaciones Ejercicio 2016"),
        QStringLiteral("Código X'or'1'=1 12345678Z PEÑA RUIZ ANA"),
        // The quarters' headings in two lines; pdftotext runs the spaced letters together.
        QStringLiteral("Primer Segundo Tercer Cuarto"),
        QStringLiteral("IRPF Trimestre Trimestre Trimestre Trimestre"),
        QStringLiteral("Modelo 111 42,00 No realizado No realizado No realizado"),
        QStringLiteral("Modelo 115 No realizado No realizado No realizado No realizado"),
        QStringLiteral("Modelo 130 No realizado No realizado No realizado No realizado"),
        QStringLiteral("Modelo 131 No realizado No realizado No realizado No realizado"),
        QStringLiteral("Primer Segundo Tercer Cuarto"),
        QStringLiteral("IVA Trimestre Trimestre Trimestre Trimestre"),
        QStringLiteral("Modelo 303 3.001,00 500,50 * No realizado 7,00"),
        QStringLiteral("Primer Segundo Tercer Cuarto"),
        QStringLiteral("IGIC Trimestre Trimestre Trimestre Trimestre"),
        QStringLiteral("Modelo 420 No realizado No realizado No realizado No realizado"),
        QStringLiteral("Modelo 421 No realizado No realizado No realizado No realizado"),
        kNotaMesFalta,
        QStringLiteral("Otras Declaraciones Informativas"),
        QStringLiteral("Estado de la Declaración : REALIZADA PENDIENTE"),
        QStringLiteral("Modelo 180 X"),
        QStringLiteral("Modelo 184 X"),
        QStringLiteral("Modelo 190 X"),
        QStringLiteral("Modelo 390 X"),
        QStringLiteral("Modelo 347 X"),
        QStringLiteral("Modelo 425 X"),
        TextoFecha(Hoy()) + QStringLiteral(" Página 1 de 1"),
    };
    EXPECT_EQ(lineas, esperadas) << lineas.join(u'\n').toStdString();
    // Made and pending stand in their own columns: 180 is made, 184 pending.
    const QStringList crudas = texto.split(u'\n');
    qsizetype realizada = -1, pendiente = -1;
    QHash<QString, qsizetype> marcas;
    for (const QString& l : crudas) {
        if (l.contains(QStringLiteral("REALIZADA"))) {
            realizada = l.indexOf(QStringLiteral("REALIZADA"));
            pendiente = l.indexOf(QStringLiteral("PENDIENTE"));
        } else if (l.trimmed().startsWith(QStringLiteral("Modelo 1")) && l.contains(u'X')) {
            marcas.insert(l.trimmed().left(10), l.indexOf(u'X'));
        }
    }
    ASSERT_GE(realizada, 0);
    const auto columna = [&](const char* modelo) {
        const qsizetype x = marcas.value(QString::fromLatin1(modelo), -1);
        return std::abs(x - realizada) < std::abs(x - pendiente) ? "R" : "P";
    };
    EXPECT_STREQ(columna("Modelo 180"), "R");
    EXPECT_STREQ(columna("Modelo 184"), "P");
    EXPECT_STREQ(columna("Modelo 190"), "P");
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A locked data file goes to the error reporter: Retry reads again once the lock is gone and the
// summary shows; Cancel ends it without a preview.
TEST_F(ResumenGuardado, BaseBloqueadaReintentarOCancelar) {
    Guardar(QStringLiteral("E") + kCodigo, "303", "2", 4, 34, 198.0);
    Servicios().brwLlamada = [](const PeticionBrw& p) {
        EXPECT_EQ(p.nombre, QStringLiteral("EntradaDatos"));
        return kCodigo;
    };
    {
        BloqueoExterno bloqueo(RutaDatos(), "BEGIN EXCLUSIVE");
        informador.responder = [&](const InformadorGrabador::Llamada&) {
            bloqueo.soltar();
            return RespuestaError::Reintentar;
        };
        QStringList mostrados;
        AlAbrirse<Informes::VistaPrevia> vista([&](Informes::VistaPrevia& v) {
            mostrados = v.maquetacion().textos(0);
            v.close();
        });
        ListadoLiquidaciones();
        EXPECT_TRUE(mostrados.contains(QStringLiteral("198,00")));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ListadoLiquidaciones()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QString());

    informador.llamadas.clear();
    BloqueoExterno bloqueo(RutaDatos(), "BEGIN EXCLUSIVE");
    informador.responder = [](const InformadorGrabador::Llamada&) {
        return RespuestaError::Bloqueado;
    };
    // A preview that should not open is closed, not waited for.
    bool abierta = false;
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            abierta = true;
            w->close();
        }
    });
    sondeo.start(10);
    ListadoLiquidaciones();
    EXPECT_FALSE(abierta);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ListadoLiquidaciones()"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace pruebas_resumen_liquidaciones
