// The forms typed by hand (030, 840, 308, 309): a real case typed through the form window and
// stored, "Imp&ortar" that clears nothing, "I&mprimir" straight to the PDF value list, and
// form 01, which this version does not include.
#include "forms/engine/ventana_impreso.h"

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "forms/engine/servicios_impreso.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas_impresos_a_mano {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImpresosAMano =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("A1");
const QString kPreguntaSalir = QStringLiteral("¿Grabar los cambios realizados?");

// A box typed, as page, box number and the keys.
struct Tecleo {
    int hoja;
    int numero;
    const char* texto;
};

// What a box holds once stored.
struct Guardado {
    double nume = 0;
    QString alfa;
};

using Clave = std::pair<int, int>; // page, box

class ImpresosAMano : public ::testing::Test {
protected:
    ImpresosAMano() : antes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        instalacion.contribuyente(kCodigo);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif=?, Nombre=?, "
                                         "Apellido1=?, Poblacion=? WHERE Codigo=?"),
                          {QStringLiteral("12345678Z"), QStringLiteral("ANA"),
                           QStringLiteral("PEREZ"), QStringLiteral("VALENCIA"), kCodigo});
        RsContribuyentes.requery();
        ServiciosDeImpreso() = ServiciosImpreso();
    }
    ~ImpresosAMano() override { ServiciosDeImpreso() = antes_; }

    std::unique_ptr<VentanaImpreso> Abrir(const QString& tag, const QString& periodo) {
        auto v = std::make_unique<VentanaImpreso>(tag, QStringLiteral("Modelo ") + tag.mid(1));
        v->Elegido(QStringLiteral("E,") + periodo + u',' + kCodigo);
        v->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }))
            << guion.textos().join(u'|').toStdString();
        return v;
    }

    // Each box clicked on its page and typed over, as the user would.
    static void Teclear(VentanaImpreso& v, const QList<Tecleo>& tecleos) {
        for (const Tecleo& t : tecleos) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(t.hoja).arg(t.numero).toStdString());
            if (v.HojaActual() != t.hoja)
                v.Accion(QStringLiteral("MImpreso(%1)").arg(t.hoja))->trigger();
            ASSERT_EQ(v.HojaActual(), t.hoja);
            const CampoImpreso& c = v.Impreso().campo(t.hoja, t.numero);
            QTest::mouseClick(
                v.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                QPoint((c.PCurrX + c.PAncho / 2) / 15, (c.PCurrY + c.PAlto / 2) / 15));
            ASSERT_EQ(v.CampoActual(), v.Impreso().IndexCampos(t.hoja, t.numero));
            QLineEdit* e = v.Cmp(1)->isVisible() ? v.Cmp(1) : v.Cmp(0);
            e->selectAll();
            QTest::keyClicks(e, QString::fromUtf8(t.texto));
        }
    }

    // Every stored box of the form, by page and box number.
    static QMap<Clave, Guardado> Almacenados(const QString& modelo, const QString& periodo) {
        QMap<Clave, Guardado> filas;
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT Hoja, IndexCampo, ValorNume, ValorAlfa FROM Liquidaciones "
                           "WHERE Codigo='EA1' AND Modelo=? AND Tipo=?"),
            {modelo, periodo}, TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
        while (!rs.eof()) {
            filas.insert({rs.value(0).toInt(), rs.value(1).toInt()},
                         {rs.value(2).toDouble(), rs.value(3).toString()});
            rs.moveNext();
        }
        rs.close();
        return filas;
    }

    static int Casillas(ImpresoCargado& impreso) {
        int n = 0;
        for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja)
            for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(hoja, slot).vacio(); ++slot)
                ++n;
        return n;
    }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;

private:
    ServiciosImpreso antes_;
};

// One real case per form, typed box by box and saved: every stored box reads back as typed, the
// sums the form makes as computed, the taxpayer's data from the card, and every other box blank.
TEST_F(ImpresosAMano, UnCasoRealTecleadoYGrabado) {
    struct Caso {
        const char* nombre;
        const char* tag;
        const char* periodo;
        QList<Tecleo> tecleos;
        QMap<Clave, double> calculadas;    // boxes the form computes
        QMap<Clave, QString> predefinidas; // boxes the card or the period fill
    };
    const QString nif = QStringLiteral("12345678Z");
    const Caso casos[] = {
        {"840: alta en el IAE de un local de comercio al por menor",
         "A840",
         "A",
         {{1, 4, "X"},
          {1, 7, "X"},
          {1, 26, "1"},
          {1, 27, "653.3"},
          {1, 28, "COMERCIO AL POR MENOR DE ARTICULOS DE FERRETERIA"},
          {1, 29, "M"},
          {1, 30, "VALENCIA"},
          {1, 31, "46250"},
          {1, 32, "VALENCIA"},
          {1, 42, "X"},
          {1, 33, "1234567YJ2713S0001AB"},
          {1, 34, "CL"},
          {1, 35, "COLON"},
          {1, 36, "12"},
          {1, 38, "46004"},
          {1, 39, "120"},
          {1, 40, "100"},
          {1, 47, "X"},
          {1, 78, "1"},
          {1, 100, "MARZO"},
          {1, 101, "2016"},
          {1, 80, "1"},
          {1, 81, "MARZO"},
          {1, 82, "2016"},
          {1, 85, "TITULAR"},
          {3, 2, "X"},
          {3, 4, "1234567YJ2713S0001AB"},
          {3, 5, "CL"},
          {3, 6, "COLON"},
          {3, 7, "12"},
          {3, 9, "46004"},
          {3, 10, "VALENCIA"},
          {3, 11, "46250"},
          {3, 12, "COMERCIO"},
          {3, 13, "120"},
          {3, 14, "100"},
          {3, 15, "653.3"},
          {3, 16, "D"},
          {3, 17, "01-03-2016"},
          {3, 156, "1"},
          {3, 157, "120"}},
         {},
         {{{1, 0}, nif},
          {{1, 2}, QStringLiteral("2016")},
          {{1, 19}, QStringLiteral("VALENCIA")},
          {{1, 79}, QStringLiteral("VALENCIA")},
          {{2, 0}, nif},
          {{3, 0}, nif}}},
        {"030: cambio del domicilio fiscal",
         "A030",
         "A",
         {{1, 4, "X"},
          {1, 31, "CL"},
          {1, 32, "MAYOR"},
          {1, 33, "NUM"},
          {1, 34, "25"},
          {1, 38, "2"},
          {1, 39, "3"},
          {1, 40, "B"},
          {1, 43, "ZARAGOZA"},
          {1, 44, "50001"},
          {1, 45, "ZARAGOZA"},
          {1, 50, "15-09-2016"},
          {2, 120, "X"},
          {2, 117, "ZARAGOZA"},
          {2, 118, "16-09-2016"},
          {2, 119, "TITULAR"}},
         {},
         {{{1, 0}, nif},
          {{1, 18}, QStringLiteral("PEREZ")},
          {{1, 20}, QStringLiteral("ANA")},
          {{2, 81}, nif}}},
        {"308: reembolso a viajeros en recargo de equivalencia",
         "T308",
         "1",
         {{1, 14, "X"},
          {1, 18, "15-05-2016"},
          {1, 21, "1000"},
          {1, 22, "21"},
          {1, 23, "210"},
          {1, 33, "1000"},
          {1, 34, "5,2"},
          {1, 35, "52"},
          {1, 38, "10"},
          {1, 39, "JULIO"},
          {1, 40, "2016"}},
         {{{1, 36}, 262}, {{1, 43}, 262}},
         {{{1, 0}, nif},
          {{1, 2}, QStringLiteral("2016")},
          {{1, 3}, QStringLiteral("1")},
          {{1, 10}, QStringLiteral("VALENCIA")},
          {{1, 37}, QStringLiteral("VALENCIA")}}},
        // Every quota the sum adds, each of its own size, and a complementary request that
        // deducts what the first one asked for: 1.000 + 200 + 30 − 500.
        {"308: transportista, sujeto pasivo ocasional y organismo exportador, complementaria",
         "T308",
         "1",
         {{1, 15, "X"},
          {1, 24, "5000"},
          {1, 25, "20"},
          {1, 26, "1000"},
          {1, 27, "2000"},
          {1, 28, "10"},
          {1, 29, "200"},
          {1, 30, "750"},
          {1, 31, "4"},
          {1, 32, "30"},
          {1, 41, "X"},
          {1, 47, "3080000000001"},
          {1, 46, "500"}},
         {{{1, 36}, 1230}, {{1, 43}, 730}},
         {{{1, 0}, nif},
          {{1, 2}, QStringLiteral("2016")},
          {{1, 3}, QStringLiteral("1")},
          {{1, 10}, QStringLiteral("VALENCIA")},
          {{1, 37}, QStringLiteral("VALENCIA")}}},
        {"309: adquisición intracomunitaria en recargo de equivalencia",
         "T309",
         "3",
         {{1, 15, "X"},
          {1, 20, "X"},
          {1, 31, "5000"},
          {1, 32, "21"},
          {1, 33, "1050"},
          {1, 52, "5000"},
          {1, 53, "5,2"},
          {1, 54, "260"},
          {1, 71, "20"},
          {1, 72, "OCTUBRE"},
          {1, 73, "2016"}},
         {{{1, 55}, 1310}, {{1, 69}, 1310}, {{1, 68}, 1310}},
         {{{1, 0}, nif},
          {{1, 2}, QStringLiteral("2016")},
          {{1, 3}, QStringLiteral("3")},
          {{1, 10}, QStringLiteral("VALENCIA")},
          {{1, 70}, QStringLiteral("VALENCIA")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tag = QString::fromLatin1(c.tag);
        const QString periodo = QString::fromLatin1(c.periodo);
        if (periodo != u"A" && periodo != u"1")
            guion.responder(Respuesta::Si,
                            QStringLiteral("La declaración del periodo anterior no esta "
                                           "realizada, desea continuar."),
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        auto v = Abrir(tag, periodo);
        ASSERT_TRUE(v->Abierto());
        Teclear(*v, c.tecleos);
        v->Accion(QStringLiteral("Menu(25)"))->trigger();
        const int total = Casillas(v->Impreso());
        // Asked only when something changed since the form was opened or saved.
        if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v->close();
        v.reset();

        const QMap<Clave, Guardado> filas = Almacenados(tag.mid(1) + u'E', periodo);
        EXPECT_EQ(filas.size(), total);
        QMap<Clave, QString> tecleadas;
        for (const Tecleo& t : c.tecleos)
            tecleadas.insert({t.hoja, t.numero}, QString::fromUtf8(t.texto));
        for (auto f = filas.cbegin(); f != filas.cend(); ++f) {
            const Clave k = f.key();
            SCOPED_TRACE(
                QStringLiteral("hoja %1 casilla %2").arg(k.first).arg(k.second).toStdString());
            const Guardado& g = f.value();
            if (tecleadas.contains(k)) {
                const QString texto = tecleadas.value(k);
                bool numero = false;
                const double valor = QString(texto).replace(u',', u'.').toDouble(&numero);
                if (numero && g.alfa.isEmpty())
                    EXPECT_DOUBLE_EQ(g.nume, valor);
                else
                    EXPECT_EQ(g.alfa, texto);
            } else if (c.calculadas.contains(k)) {
                EXPECT_DOUBLE_EQ(g.nume, c.calculadas.value(k));
            } else if (c.predefinidas.contains(k)) {
                EXPECT_EQ(g.alfa.trimmed(), c.predefinidas.value(k));
            } else if (k.second == 1 || (tag == u"A030" && k.second == 82)) {
                // The name as the card gives it.
                EXPECT_TRUE(g.alfa.contains(QStringLiteral("PEREZ"))) << g.alfa.toStdString();
            } else {
                EXPECT_EQ(g.nume, 0);
                EXPECT_TRUE(g.alfa.trimmed().isEmpty()) << g.alfa.toStdString();
            }
        }
        for (const Tecleo& t : c.tecleos)
            EXPECT_TRUE(filas.contains({t.hoja, t.numero})) << t.hoja << '/' << t.numero;
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
    }
    EXPECT_TRUE(guion.agotado());
}

// "Imp&ortar" on a typed form of a model the books cannot fill: the answer comes first, nothing
// is asked, no import runs and every box keeps what was typed.
TEST_F(ImpresosAMano, ImportarNoBorraLoTecleado) {
    struct Caso {
        const char* tag;
        QList<Tecleo> tecleos;
    };
    const Caso casos[] = {
        {"A030", {{1, 4, "X"}, {1, 32, "MAYOR"}, {2, 104, "5"}}},
        {"A840", {{1, 4, "X"}, {1, 39, "120"}, {3, 12, "COMERCIO"}}},
        {"T308", {{1, 14, "X"}, {1, 21, "1000"}, {1, 23, "210"}}},
        {"T309", {{1, 15, "X"}, {1, 31, "5000"}, {1, 33, "1050"}}},
    };
    bool importado = false;
    ServiciosDeImpreso().importarDatosModelo = [&](ImportacionImpreso&) { importado = true; };
    ServiciosDeImpreso().importarDatosResumenes = [&](ImportacionImpreso&) { importado = true; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        auto v = Abrir(tag, tag.startsWith(u'A') ? QStringLiteral("A") : QStringLiteral("1"));
        ASSERT_TRUE(v->Abierto());
        Teclear(*v, c.tecleos);
        const int hoja = v->HojaActual();
        QList<Guardado> antes;
        ImpresoCargado& impreso = v->Impreso();
        for (int h = 1; h <= impreso.numeroHojas(); ++h)
            for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(h, slot).vacio(); ++slot)
                antes.append({impreso.Hojas(h, slot).ValorNume, impreso.Hojas(h, slot).ValorAlfa});
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("No existen datos para realizar la importación"),
                        {.titulo = QStringLiteral("Importación"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        v->Accion(QStringLiteral("Menu(50)"))->trigger();
        EXPECT_FALSE(importado);
        EXPECT_EQ(v->HojaActual(), hoja);
        int i = 0;
        for (int h = 1; h <= impreso.numeroHojas(); ++h)
            for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(h, slot).vacio(); ++slot, ++i) {
                EXPECT_EQ(impreso.Hojas(h, slot).ValorNume, antes[i].nume) << h << '/' << slot;
                EXPECT_EQ(impreso.Hojas(h, slot).ValorAlfa, antes[i].alfa) << h << '/' << slot;
            }
        for (const Tecleo& t : c.tecleos)
            EXPECT_FALSE(impreso.campo(t.hoja, t.numero).ValorAlfa.isEmpty() &&
                         impreso.campo(t.hoja, t.numero).ValorNume == 0);
        // Asked only when something changed since the form was opened or saved.
        if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
        v->close();
    }
    EXPECT_TRUE(guion.agotado());
}

// Model 030 prints straight from "I&mprimir" to its PDF template, without the output dialog:
// every entry of the value list, 0 to 130, is the box of that number on its page (1 up to 80,
// 2 from 81), marks "Sí" or "Off", numbers as text, the rest as typed or blank.
TEST_F(ImpresosAMano, Modelo030SeImprimeDesdeSuListaDeValores) {
    bool dialogo = false;
    QString plantilla;
    QStringList valores;
    ServiciosDeImpreso().imprimir = [&](const SalidaImpreso&) { dialogo = true; };
    ServiciosDeImpreso().generarPdfModelo = [&](const QString& p, const QStringList& v,
                                                const SalidaImpreso&) {
        plantilla = p;
        valores = v;
    };
    auto v = Abrir(QStringLiteral("A030"), QStringLiteral("A"));
    ASSERT_TRUE(v->Abierto());
    const QList<Tecleo> tecleos = {{1, 4, "X"},           {1, 17, "X"},     {1, 32, "MAYOR"},
                                   {1, 50, "15-09-2016"}, {1, 80, "50001"}, {2, 104, "5"},
                                   {2, 113, "X"},         {2, 123, "X"},    {2, 126, "NADA"}};
    Teclear(*v, tecleos);
    v->Accion(QStringLiteral("Menu(35)"))->trigger();
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(plantilla, QStringLiteral("030"));
    ASSERT_EQ(valores.size(), 131);
    QSet<int> marcas;
    for (int n = 2; n <= 17; ++n)
        marcas.insert(n);
    for (int n : {113, 114, 115, 116, 120, 121, 122, 123})
        marcas.insert(n);
    QMap<int, QString> tecleadas;
    for (const Tecleo& t : tecleos)
        tecleadas.insert(t.numero, QString::fromUtf8(t.texto));
    const QMap<int, QString> deLaFicha = {{0, QStringLiteral("12345678Z")},
                                          {18, QStringLiteral("PEREZ")},
                                          {20, QStringLiteral("ANA")},
                                          {81, QStringLiteral("12345678Z")},
                                          {117, QStringLiteral("VALENCIA")}};
    for (int n = 0; n <= 130; ++n) {
        SCOPED_TRACE(n);
        const int hoja = n <= 80 ? 1 : 2;
        EXPECT_GE(v->Impreso().IndexCampos(hoja, n), 0);
        if (marcas.contains(n))
            EXPECT_EQ(valores[n],
                      tecleadas.contains(n) ? QStringLiteral("Sí") : QStringLiteral("Off"));
        else if (tecleadas.contains(n))
            EXPECT_EQ(valores[n], tecleadas.value(n));
        else if (deLaFicha.contains(n))
            EXPECT_EQ(valores[n], deLaFicha.value(n));
        else if (n == 1 || n == 82)
            EXPECT_TRUE(valores[n].contains(QStringLiteral("PEREZ")));
        else
            EXPECT_EQ(valores[n], QString());
    }
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Model 840 prints straight from "I&mprimir" through its PDF builder, never the output dialog.
TEST_F(ImpresosAMano, Modelo840SeImprimeSinElDialogo) {
    bool dialogo = false;
    ImpresoCargado* recibido = nullptr;
    ServiciosDeImpreso().imprimir = [&](const SalidaImpreso&) { dialogo = true; };
    ServiciosDeImpreso().pdfModelo840 = [&](ImpresoCargado& impreso, const SalidaImpreso&) {
        recibido = &impreso;
    };
    auto v = Abrir(QStringLiteral("A840"), QStringLiteral("A"));
    ASSERT_TRUE(v->Abierto());
    v->Accion(QStringLiteral("Menu(35)"))->trigger();
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(recibido, &v->Impreso());
    EXPECT_EQ(v->TotalHojas(), 3);
    // Asked only when something changed since the form was opened or saved.
    if (v->EstadoCambios() == -1) guion.responder(Respuesta::No, kPreguntaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado());
}

// Form 01 is not in this version (no official form could be cited for it): its option answers
// with the load's own notice for model "004" and the window does not open.
TEST_F(ImpresosAMano, Modelo01NoTienePosiciones) {
    auto v = std::make_unique<VentanaImpreso>(QStringLiteral("A01"), QStringLiteral("Modelo 01"));
    v->Elegido(QStringLiteral("E,A,") + kCodigo);
    guion.responder(Respuesta::Aceptar, QStringLiteral("No hay posiciones para el modelo 004E"),
                    {.titulo = QStringLiteral("Información")});
    v->show();
    QTest::qWait(50);
    EXPECT_FALSE(v->Abierto());
    EXPECT_EQ(v->CodigoModelo(), QStringLiteral("004"));
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("No hay posiciones para el modelo 004E")});
}

} // namespace pruebas_impresos_a_mano
