#include "ventana_movimientos_prueba.h"

namespace {

using Dialogos::Respuesta;
using namespace CampoMov;

// Every way a box of the entry window is left, or the entry saved with the box not left.
enum class Salida { Intro, Tab, TabAtras, Clic, LetraAlt, Grabar, F5 };
const struct {
    const char* nombre;
    Salida salida;
} kSalidas[] = {{"Intro", Salida::Intro},       {"Tab", Salida::Tab},
                {"Mayús+Tab", Salida::TabAtras}, {"clic", Salida::Clic},
                {"Alt+X y Ctrl+G", Salida::LetraAlt}, {"Ctrl+G sin salir", Salida::Grabar},
                {"F5 y Sí", Salida::F5}};

// What one box's case types over an entry of concept 1 ("Ventas", 21 %) with a total of 121,
// and the stored row expected, the law's arithmetic written out.
struct Caja {
    const char* nombre;
    int campo;
    const char* tecleado;
    // Stored row: rate, base, quota, surcharge rate and quota; the VAT flag and the concept.
    const char* tipo;
    const char* base;
    const char* cuota;
    const char* recargo;
    const char* cuotaRecargo;
    const char* deducible;
    int concepto;
    // A stored entry keeps the rates it was stored with (the client's card fills new entries).
    bool soloNueva;
};

const Caja kCajas[] = {
    // Concept 2 is exempt: its line takes the whole total as base, 0 %, no quota.
    {"concepto", 7, "2", "0", "121", "0", "0", "0", "Ex", 2, false},
    // A client whose card says 10 % with 5,20 % surcharge: 121 = base × 1,152 → 105,04 gives
    // 10,50 + 5,46 = 121,00.
    {"cliente", 9, "11111111H", "10", "105.04", "10.50", "5.2", "5.46", "Sí", 1, true},
    // The rate typed: 121 / 1,10 = 110,00 and 11,00.
    {"tipo", 28, "10", "10", "110", "11", "0", "0", "Sí", 1, false},
    // The flag chosen by its initial: exempt, 0 % and the whole total as base.
    {"deducible", 33, "E", "0", "121", "0", "0", "0", "Ex", 1, false},
};

class SalidasMovimiento : public VentanaMovimientos, public ::testing::WithParamInterface<Caja> {
protected:
    SalidasMovimiento() {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, IvaIngreso1, "
                           "RentaIngreso1, [347Ingreso1], DescripcionIngreso2, IvaIngreso2, "
                           "RentaIngreso2, [347Ingreso2]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kCodigoMov, QStringLiteral("Ventas"), QStringLiteral("Sí"), QStringLiteral("Sí"),
             QStringLiteral("Sí"), QStringLiteral("Exentas"), QStringLiteral("Ex"),
             QStringLiteral("No"), QStringLiteral("No")});
        cliente = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("11111111H"), QStringLiteral("N"));
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = 'Cliente Diez', "
                                       "PorcentajeIva = 10, PorcentajeRecargo = 5.2 WHERE Contador = ?"),
                        {cliente});
    }

    // A stored entry of concept 1 at 21 % for the client, whose card says otherwise.
    qint64 Guardada() {
        CamposMov c = Entrada();
        c[35] = c[43] = c[51] = QStringLiteral("Sí");
        c[Nif] = QStringLiteral("11111111H");
        c[ContadorCliPro] = QString::number(cliente);
        c[PorcentajeEquiva1] = QStringLiteral("0");
        return GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340()).contador;
    }

    // A new entry typed from field 4: the day, concept 1 with Enter, no NIF, the total.
    void Nueva(Movimientos& v) {
        TeclearEntrada(v, QStringLiteral("1503"), QStringLiteral("121"));
        EXPECT_EQ(v.Cmp(29)->text(), QStringLiteral("100,00"));
        EXPECT_EQ(v.Cmp(33)->text(), QStringLiteral("Sí"));
    }

    qint64 cliente = 0;
};

// The concept, the client's NIF, the rate and the deductible flag, each typed over an entry with
// its total and left by every way out, on a new entry and on a stored one: the concept's defaults
// and the client's card are applied, and the line computed again from the total, however the box
// was left; a stored entry keeps the rates it was stored with.
TEST_P(SalidasMovimiento, CadaCajaEnCadaSalida) {
    const Caja& caja = GetParam();
    for (const bool guardada : {false, true}) {
        for (const auto& s : kSalidas) {
            SCOPED_TRACE(std::string(caja.nombre) + (guardada ? " / guardada / " : " / nueva / ") +
                         s.nombre);
            DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
            qint64 contador = 0;
            std::unique_ptr<Movimientos> v;
            if (guardada) {
                contador = Guardada();
                v = Abrir();
                HastaNuevaEntrada(*v);
                Tecla(Qt::Key_F5);
                ASSERT_EQ(v->contadorActual(), contador);
                // Shown as stored, not with the card's rates.
                EXPECT_EQ(v->Cmp(28)->text(), QStringLiteral("21,00"));
                EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("0,00"));
                EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Cliente Diez"));
                EXPECT_FALSE(v->sucio());
            } else {
                v = Abrir();
                HastaNuevaEntrada(*v);
                Nueva(*v);
            }
            if (HasFatalFailure())
                return;
            QTest::mouseClick(v->Cmp(caja.campo), Qt::LeftButton);
            ASSERT_EQ(CampoConFoco(*v), caja.campo);
            v->Cmp(caja.campo)->selectAll();
            QTest::keyClicks(v->Cmp(caja.campo), QString::fromLatin1(caja.tecleado));
            // The same NIF typed again over a stored entry changes nothing: nothing to ask.
            if (s.salida == Salida::F5 && !(guardada && caja.soloNueva))
                guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de cambiar de Movimiento ?"),
                                {.titulo = QStringLiteral("Buscar"),
                                 .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
            switch (s.salida) {
            case Salida::Intro: Intro(); break;
            case Salida::Tab: Tecla(Qt::Key_Tab); break;
            case Salida::TabAtras: Tecla(Qt::Key_Backtab, Qt::ShiftModifier); break;
            case Salida::Clic: QTest::mouseClick(v->Cmp(27), Qt::LeftButton); break;
            case Salida::LetraAlt:
                // No access key of the window: nothing happens, nothing is typed.
                Tecla(Qt::Key_X, Qt::AltModifier);
                EXPECT_EQ(CampoConFoco(*v), caja.campo);
                break;
            case Salida::Grabar: break;
            case Salida::F5: Tecla(Qt::Key_F5); break;
            }
            const bool tarjeta = !(guardada && caja.soloNueva);
            // Left for another box: the step has run before anything is saved.
            if (s.salida == Salida::Intro || s.salida == Salida::Tab ||
                s.salida == Salida::TabAtras || s.salida == Salida::Clic) {
                EXPECT_EQ(ImporteDe(v->Cmp(BaseImponible1)->text()), Euros(tarjeta ? caja.base : "100"));
                EXPECT_EQ(ImporteDe(v->Cmp(CuotaIva1)->text()), Euros(tarjeta ? caja.cuota : "21"));
                EXPECT_EQ(v->Cmp(IvaDeducible1)->text(), QString::fromUtf8(caja.deducible));
                EXPECT_EQ(v->Cmp(Concepto)->text(),
                          caja.concepto == 2 ? QStringLiteral("Exentas") : QStringLiteral("Ventas"));
            }
            if (s.salida != Salida::F5)
                Tecla(Qt::Key_G, Qt::ControlModifier);
            EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
            EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
            const QList<qint64> guardados = Contadores();
            ASSERT_EQ(guardados.size(), 1);
            if (guardada) {
                EXPECT_EQ(guardados[0], contador);
            }
            const qint64 g = guardados[0];
            EXPECT_EQ(Columna(g, "NumConcepto").toInt(), caja.concepto);
            EXPECT_EQ(Columna(g, "Concepto").toString(),
                      caja.concepto == 2 ? QStringLiteral("Exentas") : QStringLiteral("Ventas"));
            EXPECT_EQ(Columna(g, "IvaDeducible1").toString(), QString::fromUtf8(caja.deducible));
            EXPECT_EQ(Columna(g, "IRPF1").toString(),
                      caja.concepto == 2 ? QStringLiteral("No") : QStringLiteral("Sí"));
            EXPECT_EQ(Dinero(Columna(g, "ImporteFactura")), Euros("121"));
            EXPECT_EQ(Dinero(Columna(g, "PorcentajeIva1")), Euros(tarjeta ? caja.tipo : "21"));
            EXPECT_EQ(Dinero(Columna(g, "BaseImponible1")), Euros(tarjeta ? caja.base : "100"));
            EXPECT_EQ(Dinero(Columna(g, "CuotaIva1")), Euros(tarjeta ? caja.cuota : "21"));
            EXPECT_EQ(Dinero(Columna(g, "PorcentajeEquiva1")), Euros(tarjeta ? caja.recargo : "0"));
            EXPECT_EQ(Dinero(Columna(g, "CuotaEquivalencia1")), Euros(tarjeta ? caja.cuotaRecargo : "0"));
            if (caja.campo == Nif) {
                EXPECT_EQ(Columna(g, "NifClienteProveedor").toString(), QStringLiteral("11111111H"));
                EXPECT_EQ(Columna(g, "ContadorClienteProveedor").toLongLong(), cliente);
            }
            // The client's card keeps its own rates.
            const auto cp = BuscarCliPro(DbDatos, kCodigoMov, QString(), cliente);
            ASSERT_TRUE(cp);
            EXPECT_EQ(cp->porcentajeIva, Euros("10"));
            EXPECT_EQ(cp->porcentajeRecargo, Euros("5.2"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cajas, SalidasMovimiento, ::testing::ValuesIn(kCajas),
                         [](const ::testing::TestParamInfo<Caja>& i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
