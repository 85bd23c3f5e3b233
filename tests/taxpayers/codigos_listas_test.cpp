#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "maintenance/lista_consulta.h"
#include "maintenance/ventana_fichero.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("A1");

// What a lookup list had from its opener when it came up.
struct ListaRecibida {
    QString nombre;
    QString tag;
    QString parametros;
};

// Takes note of every lookup list that comes up, with the code and parameters its opener gave
// it, and closes it unanswered.
class EspiaListas : public QObject {
public:
    EspiaListas() { qApp->installEventFilter(this); }
    ~EspiaListas() override { qApp->removeEventFilter(this); }
    QList<ListaRecibida> recibidas;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show)
            if (auto* lista = qobject_cast<ListaConsulta*>(objeto)) {
                recibidas.append({lista->objectName(), Tag(lista), lista->Parametros()});
                QTimer::singleShot(0, lista, &QDialog::reject);
            }
        return false;
    }
};

enum class Ventana { Contribuyente, Cliente, Socio, Representante, Directa, Iva, Igic };

class CodigosListas : public ::testing::Test {
protected:
    CodigosListas() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    ~CodigosListas() override { Servicios() = ServiciosMantenimiento(); }

    template <class V>
    V* Mostrar(std::unique_ptr<V> v) {
        V* crudo = v.get();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        ventana = std::move(v);
        return crudo;
    }

    // The window of that kind, shown on the taxpayer's data, ready for keys; nullptr when it
    // did not open.
    VentanaFichero* Abrir(Ventana cual) {
        switch (cual) {
        case Ventana::Contribuyente: {
            DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, "
                                             "Apl1) VALUES (?, '12345678Z', 'Garcia', 1)"),
                              {kCodigo});
            RsContribuyentes.requery();
            instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigo);
            auto* v = Mostrar(std::make_unique<EntradaDatos>());
            return v->iniciar() ? v : nullptr;
        }
        case Ventana::Cliente:
        case Ventana::Socio:
        case Ventana::Representante: {
            const QString tabla = cual == Ventana::Cliente  ? QStringLiteral("ClientesProveedores")
                                  : cual == Ventana::Socio ? QStringLiteral("Socios")
                                                           : QStringLiteral("Representantes");
            DbDatos.execute(
                QStringLiteral("INSERT INTO [%1] (Codigo, Nif) VALUES (?, 'B1')").arg(tabla),
                {kCodigo});
            VentanaPersona* v = nullptr;
            if (cual == Ventana::Cliente)
                v = Mostrar(std::make_unique<CliPro>(kCodigo));
            else if (cual == Ventana::Socio)
                v = Mostrar(std::make_unique<Socios>(kCodigo));
            else
                v = Mostrar(std::make_unique<Representantes>(kCodigo));
            return v->abrir() ? v : nullptr;
        }
        case Ventana::Directa: {
            DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, "
                                           "TipoActividad, Descripcion) VALUES (?, 'P', 'Abogado')"),
                            {kCodigo});
            auto* v = Mostrar(std::make_unique<Directa>(kCodigo));
            return v->abrir() ? v : nullptr;
        }
        case Ventana::Iva:
        case Ventana::Igic: {
            guion.responder(Respuesta::Si, QStringLiteral("¿Crear un registro ahora?"));
            auto* v = Mostrar(std::make_unique<ActividadIva>(
                cual == Ventana::Iva ? Impuesto::IVA : Impuesto::IGIC, kCodigo));
            if (!v->abrir())
                return nullptr;
            v->Cmp(7)->setText(QStringLiteral("General"));
            v->Cmp(0)->setText(QStringLiteral("ARTISTA"));
            return v;
        }
        }
        return nullptr;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    std::unique_ptr<QWidget> ventana;
};

// Ctrl+L on each field with a lookup list opens that list with the code its opener passes: who
// opened it, the activity type whose epigraphs it lists, or the text it is to look for.
TEST_F(CodigosListas, CadaCampoPasaSuCodigoASuLista) {
    struct Caso {
        Ventana ventana;
        int campo;
        const char* texto; // put into the field first; nullptr leaves it as it is
        const char* lista;
        const char* tag;
        const char* parametros;
    };
    const Caso casos[] = {
        {Ventana::Contribuyente, 13, "28001", "TipoMUNI", "", "28001"},
        {Ventana::Contribuyente, 16, nullptr, "TipoADMON", "D", ""},
        {Ventana::Contribuyente, 26, "08001", "TipoMUNI", "", "08001"},
        {Ventana::Contribuyente, 28, nullptr, "TipoPAIS", "D", ""},
        {Ventana::Contribuyente, 31, nullptr, "TipoADMON", "I", ""},
        {Ventana::Contribuyente, 39, "35001", "TipoMUNI", "IGIC", "35001"},
        {Ventana::Cliente, 9, "BILBAO", "TipoMUNI", "", "BILBAO"},
        {Ventana::Cliente, 11, nullptr, "TipoPAIS", "C", ""},
        {Ventana::Cliente, 24, nullptr, "TipoDeVia", "D", ""},
        {Ventana::Cliente, 35, "SORIA", "TipoMUNI", "", "SORIA"},
        {Ventana::Cliente, 37, "42001", "TipoMUNI", "", "42001"},
        {Ventana::Socio, 13, "LUGO", "TipoMUNI", "", "LUGO"},
        {Ventana::Socio, 16, nullptr, "TipoADMON", "S", ""},
        {Ventana::Socio, 26, "27001", "TipoMUNI", "", "27001"},
        {Ventana::Representante, 13, "JAEN", "TipoMUNI", "", "JAEN"},
        {Ventana::Representante, 15, "23001", "TipoMUNI", "", "23001"},
        {Ventana::Directa, 1, nullptr, "TipoEPIGRAFE", "Directa", "2"},
        {Ventana::Iva, 1, nullptr, "TipoEPIGRAFE", "IVA", "4"},
        {Ventana::Igic, 1, nullptr, "TipoEPIGRAFE", "IGIC", "4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ventana) << " campo " << c.campo);
        VentanaFichero* v = Abrir(c.ventana);
        ASSERT_TRUE(v);
        QLineEdit* campo = v->Cmp(c.campo);
        ASSERT_TRUE(campo);
        if (c.texto)
            campo->setText(QString::fromUtf8(c.texto));
        campo->setFocus();
        EspiaListas espia;
        QTest::keyClick(campo, Qt::Key_L, Qt::ControlModifier);
        ASSERT_EQ(espia.recibidas.size(), 1);
        const ListaRecibida& r = espia.recibidas.front();
        EXPECT_EQ(r.nombre.toStdString(), c.lista);
        EXPECT_EQ(r.tag.toStdString(), c.tag);
        EXPECT_EQ(r.parametros.toStdString(), c.parametros);
        ventana.reset();
        DbGeneral.execute(QStringLiteral("DELETE FROM Contribuyentes"));
        for (const char* tabla : {"ClientesProveedores", "Socios", "Representantes",
                                  "Actividades Directas"})
            DbDatos.execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
    }
}

} // namespace
