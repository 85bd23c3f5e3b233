#include "forms/engine/impreso_almacenado.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_defecto.h"
#include "forms/engine/valores_impreso.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/dialogos.h"

#include <QHash>

namespace {

const QString kVentana = QStringLiteral("ImpresosPan");

QString PeriodoDeDefiniciones(const ContextoImpreso& ctx) {
    if (ctx.modelo == u"349" && ctx.periodo == u"A") return QStringLiteral("1");
    return ctx.periodo;
}

int Entero(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

struct ValorGuardado {
    double ValorNume = 0;
    QString ValorAlfa;
};

int ClaveCampo(int hoja, int numero) {
    return hoja * 1000 + numero;
}

} // namespace

QString PeriodoAnterior(const QString& periodo) {
    if (periodo.size() == 1 && periodo >= u"2" && periodo <= u"4")
        return QString(QChar(periodo[0].unicode() - 1));
    if (periodo.size() == 2 && periodo >= u"02" && periodo <= u"12") {
        const int mes = periodo.toInt();
        return QStringLiteral("%1").arg(mes - 1, 2, 10, QChar(u'0'));
    }
    return QString();
}

ImpresoAlmacenado::ImpresoAlmacenado(EspacioTrabajo& espacio, BaseDatos datos, BaseDatos legal)
    : espacio_(espacio), datos_(std::move(datos)), legal_(std::move(legal)) {}

ImpresoAlmacenado::~ImpresoAlmacenado() {
    CerrarFicheros();
}

bool ImpresoAlmacenado::AbrirFicheros() {
    const QString proc = QStringLiteral("AbrirFicheros%()");
    auto abrir = [&](Recordset& rs, BaseDatos& bd, const QString& tabla, int opciones,
                     int bloqueo) {
        return ConReintento(kVentana, proc, tabla, [&] {
            rs = bd.openRecordset(tabla, TipoRecordset::Tabla, opciones, bloqueo);
            rs.setIndex(QStringLiteral("Principal"));
        });
    };
    return abrir(liquidaciones_, datos_, QStringLiteral("Liquidaciones"), 0,
                 BloqueoRecordset::Optimista) &&
           abrir(posiciones_, legal_, QStringLiteral("Posiciones"), OpcionRecordset::SoloLectura,
                 BloqueoRecordset::Predeterminado) &&
           abrir(ayudas_, legal_, QStringLiteral("Ayudas"), OpcionRecordset::SoloLectura,
                 BloqueoRecordset::Predeterminado);
}

void ImpresoAlmacenado::CerrarFicheros() {
    for (Recordset* rs : {&liquidaciones_, &posiciones_, &ayudas_}) {
        try {
            if (rs->isOpen()) rs->close();
        } catch (const ErrorSistema&) {
        }
        *rs = Recordset();
    }
}

bool ImpresoAlmacenado::HayValores(const QString& clave, const QString& modeloColumna,
                                   const QString& periodo, int hoja) {
    if (liquidaciones_.recordCount() == 0) return false;
    liquidaciones_.seek(QStringLiteral(">="), {clave, modeloColumna, periodo, hoja});
    if (liquidaciones_.noMatch()) return false;
    // The page is not compared: a later stored page of the same form also counts.
    auto igual = [&](const char* campo, const QString& valor) {
        return TextoDeValor(liquidaciones_.value(QString::fromLatin1(campo)))
                   .compare(valor, Qt::CaseInsensitive) == 0;
    };
    return igual("Codigo", clave) && igual("Modelo", modeloColumna) && igual("Tipo", periodo);
}

QString ImpresoAlmacenado::RetornaAyuda(const QString& clave) {
    ayudas_.seek(QStringLiteral("="), {clave});
    if (ayudas_.noMatch()) return QString();
    return TextoDeValor(ayudas_.value(QStringLiteral("Ayuda")));
}

bool ImpresoAlmacenado::CargarImpreso(ImpresoCargado& impreso) {
    const QString proc = QStringLiteral("CargarImpreso%()");
    const QString tabla = QStringLiteral("Posiciones");
    auto paso = [&](auto&& accion) { return ConReintento(kVentana, proc, tabla, accion); };
    const ContextoImpreso& ctx = impreso.contexto;
    const QString clave = ctx.clave();
    const QString modelo = ctx.modeloColumna();

    if (!paso([&] { impreso.Reiniciar(); })) return false;
    impreso.ActividadCeutaMelilla = 0;

    QString periodoDef = PeriodoDeDefiniciones(ctx);
    if (periodoDef != u"A") {
        const bool elegido = paso([&] {
            posiciones_.seek(QStringLiteral("="), {modelo, periodoDef, 1, 0});
            if (posiciones_.noMatch()) periodoDef = QStringLiteral("1");
        });
        if (!elegido) return false;
    }

    const QString anterior = PeriodoAnterior(ctx.periodo);
    if (!anterior.isEmpty()) {
        bool presentado = false;
        const bool comprobado = paso([&] {
            Recordset rs = datos_.openRecordset(
                QStringLiteral("Select Codigo from [Liquidaciones] where Codigo=? and Modelo=? "
                               "and Tipo=? and Hoja=1 and (ValorNume<0 or ValorNume>21)"),
                {clave, modelo, anterior}, TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
            presentado = !rs.eof();
            rs.close();
        });
        if (!comprobado) return false;
        if (!presentado &&
            Dialogos::Mensaje(
                QStringLiteral("La declaración del periodo anterior no esta realizada, desea "
                               "continuar."),
                Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                QStringLiteral("Información")) != Dialogos::Respuesta::Si)
            return false;
    }

    // The stored values of the form, read once instead of sought box by box.
    QHash<int, ValorGuardado> guardados;
    const bool leidos = paso([&] {
        guardados.clear();
        Recordset rs = datos_.openRecordset(
            QStringLiteral("Select Hoja, IndexCampo, ValorNume, ValorAlfa from [Liquidaciones] "
                           "where Codigo=? and Modelo=? and Tipo=?"),
            {clave, modelo, ctx.periodo}, TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
        while (!rs.eof()) {
            const QVariant nume = rs.value(2);
            guardados.insert(ClaveCampo(Entero(rs.value(0)), Entero(rs.value(1))),
                             {nume.isValid() && !nume.isNull() ? nume.toDouble() : 0.0,
                              TextoDeValor(rs.value(3))});
            rs.moveNext();
        }
        rs.close();
    });
    if (!leidos) return false;

    Recordset rs;
    const bool abierto = paso([&] {
        rs = legal_.openRecordset(
            QStringLiteral("Select * from [Posiciones] where Modelo=? and Tipo=? "
                           "order by Modelo,Tipo,Hoja,TabCampo;"),
            {modelo, periodoDef}, TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
    });
    if (!abierto) return false;
    auto cerrar = [&] {
        try {
            rs.close();
        } catch (const ErrorSistema&) {
        }
    };
    if (rs.eof()) {
        cerrar();
        Dialogos::Informacion(QStringLiteral("No hay posiciones para el modelo ") + modelo);
        return false;
    }

    int hojaActual = 0;
    bool hayValores = false;
    while (!rs.eof()) {
        int hoja = 0;
        int slot = 0;
        int numero = 0;
        CampoImpreso datos;
        QString calculo;
        QString ayuda;
        const bool leido = paso([&] {
            hoja = Entero(rs.value(QStringLiteral("Hoja")));
            slot = Entero(rs.value(QStringLiteral("TabCampo")));
            numero = Entero(rs.value(QStringLiteral("IndexCampo")));
            if (hoja != hojaActual) {
                hayValores = HayValores(clave, modelo, ctx.periodo, hoja);
                hojaActual = hoja;
            }
            const QString tipo = TextoDeValor(rs.value(QStringLiteral("TipoCampo")));
            datos.TipoCampo = tipo.isEmpty() ? QChar() : tipo[0];
            datos.NumCar = static_cast<int16_t>(Entero(rs.value(QStringLiteral("NumCar"))));
            datos.Accesible = rs.value(QStringLiteral("Accesible")).toBool();
            datos.PCurrX = static_cast<int16_t>(Entero(rs.value(QStringLiteral("PCurrX"))));
            datos.PCurrY = static_cast<int16_t>(Entero(rs.value(QStringLiteral("PCurrY"))));
            datos.PAncho = static_cast<int16_t>(Entero(rs.value(QStringLiteral("PAncho"))));
            datos.PAlto = static_cast<int16_t>(Entero(rs.value(QStringLiteral("PAlto"))));
            calculo = TextoDeValor(rs.value(QStringLiteral("Calculo")));
            ayuda = RetornaAyuda(ctx.modelo + QStringLiteral("%1").arg(hoja, 2, 10, QChar(u'0')) +
                                 QStringLiteral("%1").arg(numero, 3, 10, QChar(u'0')));
        });
        CampoImpreso* campo = nullptr;
        const bool puesto =
            leido &&
            paso([&] { campo = &impreso.PonerCampo(hoja, slot, numero, datos, calculo, ayuda); });
        const bool valorado =
            puesto && paso([&] {
                const auto guardado =
                    hayValores ? guardados.constFind(ClaveCampo(hoja, numero)) : guardados.cend();
                if (guardado != guardados.cend()) {
                    campo->ValorAlfa = guardado->ValorAlfa;
                    campo->ValorNume = guardado->ValorNume;
                } else {
                    campo->ValorAlfa.clear();
                    campo->ValorNume = 0;
                    ValorInicialCampo(impreso, *campo);
                }
            });
        if (!valorado || !paso([&] { rs.moveNext(); })) {
            cerrar();
            return false;
        }
    }
    impreso.TerminarCarga();
    cerrar();
    return true;
}

bool ImpresoAlmacenado::OpAceptar(const ImpresoCargado& impreso) {
    const QString proc = QStringLiteral("OpAceptar()");
    const QString tabla = QStringLiteral("Liquidaciones");
    auto paso = [&](auto&& accion) { return ConReintento(kVentana, proc, tabla, accion); };
    const ContextoImpreso& ctx = impreso.contexto;
    const QString clave = ctx.clave();
    const QString modelo = ctx.modeloColumna();

    if (!paso([&] { espacio_.beginTrans(); })) return false;
    auto deshacer = [&] {
        try {
            espacio_.rollback();
        } catch (const ErrorSistema&) {
        }
        return false;
    };
    const bool borrado = paso([&] {
        datos_.execute(QStringLiteral("Delete * from [Liquidaciones] Where Codigo=? and "
                                      "Modelo=? and Tipo=?;"),
                       {clave, modelo, ctx.periodo});
    });
    if (!borrado) return deshacer();
    // An empty text is written as such where the column takes it, else as Null, which loads back
    // as the same empty text.
    bool alfaVacioPermitido = true;
    if (!paso([&] {
            const auto campos = liquidaciones_.fields();
            const int i = liquidaciones_.fieldIndex(QStringLiteral("ValorAlfa"));
            alfaVacioPermitido = campos[i].permitirLongitudCero;
        }))
        return deshacer();
    for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja) {
        for (int slot = 0; slot < kCamposHoja; ++slot) {
            const CampoImpreso& c = impreso.Hojas(hoja, slot);
            if (c.vacio()) break;
            const bool anadido = paso([&] {
                try {
                    liquidaciones_.addNew();
                    liquidaciones_.setValue(QStringLiteral("Codigo"), clave);
                    liquidaciones_.setValue(QStringLiteral("Modelo"), modelo);
                    liquidaciones_.setValue(QStringLiteral("Tipo"), ctx.periodo);
                    liquidaciones_.setValue(QStringLiteral("Hoja"), hoja);
                    liquidaciones_.setValue(QStringLiteral("IndexCampo"),
                                            impreso.IndexPorTab(hoja, slot));
                    liquidaciones_.setValue(QStringLiteral("TipoCampo"), QString(c.TipoCampo));
                    liquidaciones_.setValue(QStringLiteral("ValorNume"), c.ValorNume);
                    liquidaciones_.setValue(QStringLiteral("ValorAlfa"),
                                            c.ValorAlfa.isEmpty() && !alfaVacioPermitido
                                                ? QVariant()
                                                : QVariant(c.ValorAlfa));
                    liquidaciones_.update();
                } catch (const ErrorSistema&) {
                    if (liquidaciones_.editMode() != ModoEdicion::Ninguno)
                        liquidaciones_.cancelUpdate();
                    throw;
                }
            });
            if (!anadido) return deshacer();
        }
    }
    if (!paso([&] { espacio_.commitTrans(); })) return deshacer();
    return true;
}

bool ImpresoAlmacenado::OpEliminar(const ContextoImpreso& contexto) {
    const QString pregunta =
        QStringLiteral("¿Eliminar los datos de este") +
        (contexto.periodo == u"A" ? QStringLiteral(" modelo?") : QStringLiteral(" trimestre?"));
    if (Dialogos::Mensaje(pregunta,
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                              Dialogos::Defecto::Segundo,
                          QStringLiteral("Eliminar")) != Dialogos::Respuesta::Si)
        return false;
    // Not left silent when it fails: the window must not close as if the form were deleted.
    return ConReintento(
        kVentana, QStringLiteral("OpEliminar()"), QStringLiteral("Liquidaciones"), [&] {
            datos_.execute(QStringLiteral("Delete * from [Liquidaciones] Where "
                                          "Codigo=? and Modelo=? and Tipo=?;"),
                           {contexto.clave(), contexto.modeloColumna(), contexto.periodo});
        });
}
