/*
 * Manages the business-module card of a taxpayer under objective estimation, where each record is
 * one activity. The epigraph is looked up in the legal table LegalModulos, which fills the module
 * names and prices. Every edit to an input field goes through cambioCampo to Calculo. Calculo
 * works on a copy of every field's text and writes back only the figures that changed. A
 * presenting flag kept in the Tag of LbVub and the flag calculando_ stop writes made by the code
 * itself from starting another computation. The previous data travel with the record:
 * trasPresentar reads them and antesDeGrabar writes them back.
 */
#include "taxpayers/modulos_empre.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/validar_registro.h"
#include "platform/error_sistema.h"
#include "platform/report/fila.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "platform/ui/twips.h"
#include "taxpayers/boton_epigrafe.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/detalle_modulos.h"
#include "taxpayers/epigrafe_tarjeta.h"
#include "taxpayers/indices_modulos.h"
#include "taxpayers/modulos_empre_indices.h"
#include "taxpayers/regula_modulos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <cmath>

namespace {

// Field numbers follow the constructor's list. Units are fields 6 to 12, module names 13 to 19 and
// prices 20 to 26, so unit field i has its module name at i + 7 (for example 6 goes with 13).
constexpr int kPrimeraUnidad = 6;
constexpr int kUltimaUnidad = 12;
constexpr int kPrimerNombre = 13;
constexpr int kPrimerPrecioTarjeta = 20;

// The previous data's columns, in the order DatosPrevios keeps them.
constexpr std::array<const char*, 8> kDatosPrevios = {
    "AnoInicioActividad", "NumeroPersonas", "CeutaMelilla", "Local",
    "NumeroVehiculos", "CapacidadCarga", "HabitantesMunicipio", "NumeroBateas"};

// A value for a whole-number column typed with a "0" in front, so that empty reads 0; halves
// round to even, as the runtime's integer conversion does.
int EnteroDeTexto(const QString& texto) {
    // Empty text becomes "0" and reads 0, and " 7" becomes "07" and reads 7. With the default
    // rounding mode, nearbyint turns 2,5 into 2 and 3,5 into 4. Values beyond ±32767, or text that
    // is not a number, throw error 13.
    const std::optional<double> valor = LeerNumero(QString(u'0' + texto.trimmed()));
    if (!valor || std::abs(*valor) > 32767)
        throw ErrorSistema(13, QStringLiteral("No coinciden los tipos"));
    return static_cast<int>(std::nearbyint(*valor));
}

// An empty column is no amount at all (the taxi's missing excess threshold), not zero.
std::optional<Importe> ImporteDeValorLegal(const QVariant& valor) {
    // Keeping the missing state lets the caller choose: prices fall back to a zero Importe, while
    // the excess threshold stays empty.
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    return Informes::ImporteDeValor(valor);
}

} // namespace

// Reads at most one row, the first the snapshot returns. The seven module names come from
// Descrip1L to Descrip7L and the prices from Precio1 to Precio7, so both lists always hold seven
// entries.
std::optional<EpigrafeModulos> LeerEpigrafeModulos(const QString& epigrafe) {
    // The epigraph is a value of the statement, never part of its text.
    Recordset rs = DbLegal.openRecordset(
        QStringLiteral("SELECT * FROM LegalModulos WHERE Moneda = ? AND Registro = 'R' AND "
                       "Tipo = 'E' AND Epigrafe = ?"),
        {MonedaActual(), epigrafe}, TipoRecordset::Snapshot);
    if (rs.eof())
        return std::nullopt;
    EpigrafeModulos e;
    e.descripcion = rs.value(QStringLiteral("Descripcion")).toString();
    for (int i = 1; i <= 7; ++i) {
        e.modulos << rs.value(u"Descrip" + QString::number(i) + u'L').toString();
        e.precios << ImporteDeValorLegal(rs.value(u"Precio" + QString::number(i))).value_or(Importe());
    }
    e.fila.exceso = ImporteDeValorLegal(rs.value(QStringLiteral("Exceso")));
    return e;
}

bool LeerUmbralModulos(const QString& ventana, const QString& epigrafe,
                       std::optional<FilaLegalModulos>& fila) {
    try {
        // When there is no legal row, fila is left as the caller passed it. Calculo passes an
        // empty optional.
        if (const auto legal = LeerEpigrafeModulos(epigrafe))
            fila = legal->fila;
    } catch (const ErrorSistema& e) {
        TratarError(ventana, QStringLiteral("Calculo()"), e, QStringLiteral("LegalModulos"));
        return false;
    }
    return true;
}

// The return value only says whether the fault was a missing row. The notice itself is shown only
// when the epigraph differs from the last one told. Example: two runs for "A" give one notice, but
// "A", then "B", then "A" gives three, because only the last epigraph is kept.
bool EpigrafeSinFilaModulos(QString& avisado, const QString& epigrafe, FalloCalculo fallo,
                            const QString& mensaje) {
    if (fallo != FalloCalculo::EpigrafeInexistente)
        return false;
    if (avisado != epigrafe) {
        avisado = epigrafe;
        Dialogos::Informacion(mensaje);
    }
    return true;
}

void AvisarFalloModulos(const QString& ventana, FalloCalculo fallo, long numeroError,
                        const QString& mensaje) {
    // Runs with no fault and runs that only missed the legal row reach neither branch and report
    // nothing.
    if (fallo == FalloCalculo::Desbordamiento)
        Dialogos::Informacion(mensaje);
    else if (fallo == FalloCalculo::Otro)
        TratarError(ventana, QStringLiteral("Calculo()"), ErrorSistema(numeroError, mensaje));
}

ModulosEmpre::ModulosEmpre(const QString& codigo, QWidget* padre)
    : VentanaFichero(QStringLiteral("ModulosEmpre"), QStringLiteral("Módulos Empresariales"), 1,
                     codigo,
                     {{0, "Epígrafe"},
                      {1, "Descripción"},
                      {3, "Código postal"},
                      {4, "Población"},
                      {6, "Unidades 1"},
                      {7, "Unidades 2"},
                      {8, "Unidades 3"},
                      {9, "Unidades 4"},
                      {10, "Unidades 5"},
                      {11, "Unidades 6"},
                      {12, "Unidades 7"},
                      {13, "Módulo 1"},
                      {14, "Módulo 2"},
                      {15, "Módulo 3"},
                      {16, "Módulo 4"},
                      {17, "Módulo 5"},
                      {18, "Módulo 6"},
                      {19, "Módulo 7"},
                      {20, "Rdto. unidad 1"},
                      {21, "Rdto. unidad 2"},
                      {22, "Rdto. unidad 3"},
                      {23, "Rdto. unidad 4"},
                      {24, "Rdto. unidad 5"},
                      {25, "Rdto. unidad 6"},
                      {26, "Rdto. unidad 7"},
                      {27, "Rdto. módulo 1"},
                      {28, "Rdto. módulo 2"},
                      {29, "Rdto. módulo 3"},
                      {30, "Rdto. módulo 4"},
                      {31, "Rdto. módulo 5"},
                      {32, "Rdto. módulo 6"},
                      {33, "Rdto. módulo 7"},
                      {34, "Rdto. neto previo"},
                      {35, "Personal año anterior"},
                      {36, "Incentivos empleo"},
                      {37, "Incentivos inversión"},
                      {38, "Índice especial"},
                      {39, "Días temporada"},
                      {40, "Exceso"},
                      {41, "Índice peq. dimensión"},
                      {42, "Índice temporada"},
                      {43, "Índice inicio act."},
                      {44, "Días 1T"},
                      {45, "Días 2T"},
                      {46, "Días 3T"},
                      {47, "Días 4T"},
                      {48, "Rdto. neto 1T"},
                      {49, "Rdto. neto 2T"},
                      {50, "Rdto. neto 3T"},
                      {51, "Rdto. neto 4T"},
                      {52, "Cuota 1T"},
                      {53, "Cuota 2T"},
                      {54, "Cuota 3T"},
                      {55, "Cuota 4T"},
                      {56, "Fecha alta"},
                      {57, "Fecha baja"},
                      {58, "Régimen IVA"},
                      {59, "Unidades 1 reg."},
                      {60, "Unidades 2 reg."},
                      {61, "Unidades 3 reg."},
                      {62, "Unidades 4 reg."},
                      {63, "Unidades 5 reg."},
                      {64, "Unidades 6 reg."},
                      {65, "Unidades 7 reg."},
                      {66, "Rdto. irregular"},
                      {67, "Rdto. neto módulos"},
                      {68, "Índice especial reg."},
                      {69, "Índice peq. dimensión reg."},
                      {70, "Índice temporada reg."},
                      {71, "Índice inicio act. reg."},
                      {72, "Rdto. neto año anterior"}},
                     padre) {
    // The button opens the previous-data dialog. It is filtered so that when it gets focus it
    // hides the browse label and the field list.
    cmCalInd_ = new QPushButton(QStringLiteral("&Datos previos ..."), this);
    cmCalInd_->setObjectName(QStringLiteral("cCmCalInd"));
    cmCalInd_->adjustSize();
    // In the button strip, left of the navigation and clear of the firm's name under it.
    cmCalInd_->setFixedHeight(24);
    // The position comes from the window height at construction time.
    cmCalInd_->move(12, height() - TwipsAPixeles(620));
    cmCalInd_->installEventFilter(this);
    ConectarGuardado(cmCalInd_, &QPushButton::clicked, this, [this] { CmCalInd_Click(); });

    // This label acts as the browse button for the epigraph. It stays hidden until the epigraph
    // field gets focus, and eventFilter turns a mouse release on it into ImBrw_Click.
    imBrw_ = new QLabel(QStringLiteral("..."), this);
    imBrw_->setObjectName(QStringLiteral("ImBrw"));
    imBrw_->setAlignment(Qt::AlignCenter);
    imBrw_->setFrameShape(QFrame::Panel);
    imBrw_->setFixedWidth(22);
    imBrw_->setToolTip(QStringLiteral("Consultar (Ctrl+L)"));
    imBrw_->hide();
    imBrw_->installEventFilter(this);

    AlCambiarCampos([this](int i) { cambioCampo(i); });
    DatosPrevios = DatosPreviosIniciales();
    // Leaving the epigraph field runs the check, which takes a new epigraph through
    // CambiarEpigrafe. When that returns false, the user stays in the field.
    PasoSalida::Instalar(Cmp(kEpigrafe), vive(), [this] {
        return ComprobarEpigrafeTarjeta(Cmp(kEpigrafe), EpigrafeActual,
                                        [this](const QString& e) { return CambiarEpigrafe(e); });
    });
}

namespace {

// The figures of the card as they were and as computed: a figure written another way ("0" for
// "0,00") is the same figure.
bool MismasCifras(const QStringList& a, const QStringList& b) {
    // Calculo calls this with one-element lists, so each field is compared on its own. Identical
    // text matches at once. Otherwise both texts must read as amounts and be equal: "0" and "0,00"
    // match, while "abc" and "abd" do not, because neither reads as an amount.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const std::optional<Importe> x = LeerImporte(a[i].trimmed());
        const std::optional<Importe> y = LeerImporte(b[i].trimmed());
        if (!x || !y || *x != *y)
            return false;
    }
    return true;
}

} // namespace

bool ModulosEmpre::abrir() {
    // The Tag is "1" during opening, so the presenting flag is off and the records shown while
    // opening are computed.
    PonerTag(LbVub(), QStringLiteral("1"));
    if (!VentanaFichero::abrir())
        return false;
    tomarEpigrafeActual();
    PunteroPorDefecto();
    return true;
}

bool ModulosEmpre::presentando() const {
    // "0" means presenting, and any other Tag means not presenting.
    return Tag(LbVub()) == u"0";
}

void ModulosEmpre::ponerPresentando(bool si) {
    PonerTag(LbVub(), si ? QStringLiteral("0") : QStringLiteral("1"));
}

QStringList ModulosEmpre::textos() const {
    // A field that does not exist gives an empty string, so position n in the list is always field
    // n.
    QStringList t;
    for (int i = 0; i < kCamposModulosEmpre; ++i)
        t << (Cmp(i) ? Cmp(i)->text() : QString());
    return t;
}

void ModulosEmpre::escribir(int indice, const QString& texto) {
    QLineEdit* campo = Cmp(indice);
    // Skipping text that has not changed avoids raising a change for nothing. Saving and restoring
    // calculando_ keeps the outer value when this call is nested inside another write.
    if (!campo || campo->text() == texto)
        return;
    // The computation writes its results at once: they start no computation of their own.
    const bool antes = calculando_;
    calculando_ = true;
    campo->setText(texto);
    calculando_ = antes;
}

void ModulosEmpre::tomarEpigrafeActual() {
    // Cleared first, so having no record, or failing to read the column, leaves the epigraph
    // empty.
    EpigrafeActual.clear();
    if (Recordset* rs = recordset(); rs && hayRegistros()) {
        try {
            EpigrafeActual = rs->value(QStringLiteral("Epigrafe")).toString().trimmed();
        } catch (const ErrorSistema&) {
        }
    }
}

bool ModulosEmpre::ceutaMelilla() const {
    return DatosPrevios.value(kCeutaMelilla) == u"Sí";
}

void ModulosEmpre::cambioCampo(int indice) {
    if (presentando() || calculando_)
        return;
    if (indice == kIncentivosEmpleo) {
        // Typed over, the incentive stands until the user clears the box; the computed amount
        // shown again (the box's own format on entering or leaving it) is no typing.
        const QString texto = Cmp(indice)->text().trimmed();
        // An empty box clears the typed state. Text that does not read as an amount, or a run with
        // no computed incentive, counts as typed. Example: if the computed amount is 1.200,00,
        // then "1.200,00" is not typed and "1.500" is.
        incentivoTecleado_ = false;
        if (!texto.isEmpty()) {
            const std::optional<Importe> tecleado = LeerImporte(texto);
            const std::optional<Importe> calculado = incentivoCalculado();
            incentivoTecleado_ = !tecleado || !calculado || *tecleado != *calculado;
        }
        Calculo();
        return;
    }
    // Pasted, dropped or written, units of a module the epigraph lacks are refused as typed
    // keys are.
    if (indice >= kPrimeraUnidad && indice <= kUltimaUnidad &&
        Cmp(indice + 7)->text().trimmed().isEmpty() &&
        !LeerImporte(Cmp(indice)->text().trimmed()).value_or(Importe::desdeEntero(1)).esCero()) {
        escribir(indice, QStringLiteral("0,00"));
    }
    if ((indice >= kPrimeraUnidad && indice <= kUltimaUnidad) ||
        (indice >= kPrimerPrecioTarjeta && indice < kPrimerPrecioTarjeta + 7) ||
        (indice >= kPersonasEjercicioAnterior && indice <= kDiasTemporada) ||
        (indice >= kIndicePequenaDimension && indice <= kDiasTrimestre1 + 3))
        Calculo();
}

std::optional<Importe> ModulosEmpre::incentivoCalculado() {
    // The computation works on a copy, starting from the units and not from the typed incentive,
    // so the result is the incentive the card would compute for itself. Nothing is written to the
    // card. Any error, or any fault of the run, gives no value.
    std::optional<FilaLegalModulos> fila;
    try {
        if (const auto legal = LeerEpigrafeModulos(Cmp(kEpigrafe)->text().trimmed()))
            fila = legal->fila;
        QStringList t = textos();
        for (int i = kPrimeraUnidad; i <= kUltimaUnidad; ++i)
            ::CalRdtoModulo(t, i);
        const ResultadoCalculo r = ::Calculo(t, kPrimeraUnidad, fila, ceutaMelilla());
        if (r.fallo == FalloCalculo::Ninguno)
            return LeerImporte(r.campos[kIncentivosEmpleo].trimmed());
    } catch (const ErrorSistema&) {
    }
    return std::nullopt;
}

void ModulosEmpre::recalcularCifras() {
    if (hayRegistros() && !Cmp(kEpigrafe)->text().trimmed().isEmpty())
        Calculo();
}

void ModulosEmpre::Calculo() {
    const QString epigrafe = Cmp(kEpigrafe)->text().trimmed();
    std::optional<FilaLegalModulos> fila;
    // If the legal table cannot be read, the error has already been reported and the card is left
    // unchanged.
    if (!LeerUmbralModulos(objectName(), epigrafe, fila))
        return;
    const QStringList antes = textos();
    QStringList t = antes;
    ResultadoCalculo r;
    try {
        for (int i = kPrimeraUnidad; i <= kUltimaUnidad; ++i)
            ::CalRdtoModulo(t, i);
        // When the incentive was typed over, its field is passed so the typed amount is used as
        // input instead of being recomputed.
        r = ::Calculo(t, incentivoTecleado_ ? kIncentivosEmpleo : kPrimeraUnidad, fila,
                      ceutaMelilla());
    } catch (const ErrorSistema& e) {
        // The module rows could not be read: no figure stays from an earlier input.
        for (int i = kRendimiento1; i <= kRendimientoPrevio; ++i)
            t[i] = ImporteConMiles(Importe());
        // The module yields are set to zero and the computation runs again. If that run succeeded,
        // or only missed the legal row, the original error is what gets reported: overflow becomes
        // a notice with a fixed text, and any other error goes on with its own description. A
        // fault from the second run itself is kept as it is.
        r = ::Calculo(t, incentivoTecleado_ ? kIncentivosEmpleo : kPrimeraUnidad, fila,
                      ceutaMelilla());
        if (r.fallo == FalloCalculo::Ninguno || r.fallo == FalloCalculo::EpigrafeInexistente) {
            r.fallo = e.numero() == Importe::kErrorDesbordamiento ? FalloCalculo::Desbordamiento
                                                                  : FalloCalculo::Otro;
            r.numeroError = e.numero();
            r.mensaje = r.fallo == FalloCalculo::Desbordamiento
                            ? QStringLiteral("El valor introducido o calculado es muy grande "
                                             "para el campo.")
                            : e.descripcion();
        }
    }
    bool cambiado = false;
    // Only the fields whose figure differs are written. Each write goes through escribir, so it
    // does not start another computation.
    for (int n = 0; n < kCamposModulosEmpre; ++n)
        if (!MismasCifras({antes.value(n)}, {r.campos.value(n)})) {
            escribir(n, r.campos[n]);
            cambiado = true;
        }
    // These two values are set on every run that reaches this point, even when no field changed.
    ExcesoLegal = r.excesoLegal;
    RdtoNetoModulos = r.rdtoNetoModulos;
    if (cambiado)
        PonerTag(LbOp(1), QStringLiteral("*"));
    // A missing legal row is told at most once per epigraph. Any other fault is reported by
    // AvisarFalloModulos.
    if (!EpigrafeSinFilaModulos(epigrafeAvisado_, epigrafe, r.fallo, r.mensaje))
        AvisarFalloModulos(objectName(), r.fallo, r.numeroError, r.mensaje);
}

void ModulosEmpre::IniCamposPan() {
    // The presenting flag is on, so none of these resets starts a computation.
    ponerPresentando(true);
    for (int i = kIncentivosEmpleo; i <= kCuotaTrimestre1 + 3; ++i)
        if (Cmp(i))
            Cmp(i)->setText(QStringLiteral("0,00"));
    // The count fields (staff, season days and the four quarters' days) get "0" rather than an
    // amount in the "0,00" format.
    Cmp(kPersonasEjercicioAnterior)->setText(QStringLiteral("0"));
    Cmp(kDiasTemporada)->setText(QStringLiteral("0"));
    for (int q = 0; q < 4; ++q)
        Cmp(kDiasTrimestre1 + q)->setText(QStringLiteral("0"));
    DatosPrevios = DatosPreviosIniciales();
    ponerPresentando(false);
}

void ModulosEmpre::presentarEpigrafe(const EpigrafeModulos& legal, bool limpiarUnidades) {
    // Fills the description, names and prices from the legal row and sets the yields to zero. The
    // units are cleared only when asked. The caller runs Calculo afterwards.
    ponerPresentando(true);
    Cmp(1)->setText(legal.descripcion);
    for (int i = 0; i < 7; ++i) {
        if (limpiarUnidades)
            Cmp(kPrimeraUnidad + i)->setText(QStringLiteral("0,00"));
        Cmp(kPrimerNombre + i)->setText(legal.modulos.value(i));
        Cmp(kPrimerPrecioTarjeta + i)->setText(ImporteConMiles(legal.precios.value(i)));
    }
    for (int i = kRendimiento1; i <= kRendimientoPrevio; ++i)
        Cmp(i)->setText(QStringLiteral("0,00"));
    ponerPresentando(false);
}

bool ModulosEmpre::CambiarEpigrafe(const QString& epigrafe) {
    std::optional<EpigrafeModulos> legal;
    try {
        // A read error is reported and returns false, which keeps the user in the field. An
        // epigraph that does not exist is told and refused the same way.
        legal = LeerEpigrafeModulos(epigrafe);
    } catch (const ErrorSistema& e) {
        TratarError(objectName(), QStringLiteral("CambiarEpigrafe()"), e,
                    QStringLiteral("LegalModulos"));
        return false;
    }
    if (!legal) {
        Dialogos::Informacion(QStringLiteral("El epígrafe %1 no existe.").arg(epigrafe));
        return false;
    }
    const Importe precio1 =
        LeerImporte(Cmp(kPrimerPrecioTarjeta)->text().trimmed()).value_or(Importe());
    // The same epigraph with the same first price needs nothing done. Example: if the card shows
    // 1.234,56 and the legal Precio1 is also 1.234,56, nothing is refilled.
    if (epigrafe == EpigrafeActual && legal->precios.value(0) == precio1)
        return true;
    // Taking a different epigraph over an existing one asks first. Yes resets the card, clears the
    // units and computes again. No puts the old epigraph back. Either way the user may leave the
    // field.
    if (!EpigrafeActual.isEmpty() && epigrafe != EpigrafeActual) {
        if (Dialogos::Mensaje(QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              QStringLiteral("Información")) == Dialogos::Respuesta::Si) {
            IniCamposPan();
            incentivoTecleado_ = false;
            presentarEpigrafe(*legal, true);
            EpigrafeActual = epigrafe;
            epigrafeAvisado_.clear();
            // A refill is a change of the card: every figure follows what it now shows.
            Calculo();
        } else {
            Cmp(kEpigrafe)->setText(EpigrafeActual);
        }
        return true;
    }
    // Reached for the first epigraph, or for the same epigraph with a changed first price. The
    // units are kept.
    presentarEpigrafe(*legal, false);
    epigrafeAvisado_.clear();
    Calculo();
    return true;
}

void ModulosEmpre::ImBrw_Click() {
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("LegalModulos");
    peticion.tipoActividad = QStringLiteral("E");
    peticion.moneda = MonedaActual();
    peticion.epigrafe = Cmp(kEpigrafe)->text();
    // An empty key means the browse was cancelled.
    const QString respuesta = LlamarBrw(peticion).clave().trimmed();
    if (respuesta.isEmpty())
        return;
    PonerValorElegido(*this, kEpigrafe, respuesta);
    // Focus moves to the description only when the new epigraph was accepted.
    if (CambiarEpigrafe(respuesta))
        Cmp(1)->setFocus();
}

void ModulosEmpre::CmCalInd_Click() {
    bool valido = false;
    try {
        // An error from validation is reported and leaves valido false, so the dialog does not
        // open.
        valido = ValidarRegistro(*this);
    } catch (const ErrorSistema& e) {
        // A range-checked field that holds no number: told, and the dialog stays closed.
        TratarError(objectName(), QStringLiteral("cCmCalInd_Click()"), e);
    }
    if (!valido)
        return;
    PunteroEspera espera;
    ModulosEmpreIndices dialogo(*this, this);
    dialogo.exec();
}

void ModulosEmpre::LbOp_Click(int indice) {
    if (indice == 1) {
        // A delete shows the next record: nothing is computed meanwhile.
        ponerPresentando(true);
        // Presenting is switched off again only while a recordset remains.
        VentanaFichero::LbOp_Click(indice);
        if (recordset())
            ponerPresentando(false);
    } else if (indice == 4) {
        // Operation 4 saves the record and, only if the save succeeds, shows the calculation
        // detail.
        if (RegGrabar(*this, recordset()))
            ListarModulo();
    } else {
        VentanaFichero::LbOp_Click(indice);
    }
    // After any operation that leaves a recordset, the epigraph that was saved or shown becomes
    // the current one.
    if (recordset())
        tomarEpigrafeActual();
}

Informes::Maquetacion ModulosEmpre::MaquetarDetalle() {
    // The report shows fresh results: this card's, or none.
    Calculo();
    DetalleModulos d;
    d.codigo = codigoContribuyente();
    // Without a recordset, the counter is a null QVariant.
    d.contador = recordset() ? recordset()->value(QStringLiteral("Contador")) : QVariant();
    d.titulo = LbCod() ? LbCod()->text() : QString();
    d.rdtoNetoModulos = RdtoNetoModulos;
    d.exceso = ExcesoLegal;
    return MaquetarDetalleModulos(d);
}

void ModulosEmpre::ListarModulo() {
    try {
        std::optional<Informes::Maquetacion> m;
        {
            PunteroEspera espera;
            m = MaquetarDetalle();
        }
        PunteroPorDefecto();
        Informes::VerInforme(*m, this);
    } catch (const ErrorSistema& e) {
        TratarError(objectName(), QStringLiteral("ListarModulo()"), e);
    }
}

void ModulosEmpre::trasPresentar(Recordset& rs) {
    // The base class presents the record first, so the fields read here already show it.
    VentanaFichero::trasPresentar(rs);
    // Every route to a record (a move, a delete, a new one, a search) shows it here: nothing
    // of the card shown before stays.
    tomarEpigrafeActual();
    epigrafeAvisado_.clear();
    incentivoTecleado_ = false;
    ExcesoLegal.clear();
    RdtoNetoModulos.clear();
    DatosPrevios.clear();
    // Rebuilt in column order, always eight entries long. A column that cannot be read gives an
    // invalid QVariant, which ValorComoTexto turns into text.
    for (const char* columna : kDatosPrevios) {
        QVariant valor;
        try {
            valor = rs.value(QString::fromLatin1(columna));
        } catch (const ErrorSistema&) {
        }
        DatosPrevios.append(ValorComoTexto(valor));
    }
    // The card stores the incentive it computes unless one was typed over it: a stored amount
    // other than the computed one was typed, and stands until the user clears the box. None,
    // or 0, is no typing.
    const std::optional<Importe> guardado = LeerImporte(Cmp(kIncentivosEmpleo)->text().trimmed());
    // A stored incentive that differs from the computed one was typed. When there is no computed
    // value, the typed state stays false.
    if (guardado && !guardado->esCero())
        if (const std::optional<Importe> calculado = incentivoCalculado())
            incentivoTecleado_ = *guardado != *calculado;
}

bool ModulosEmpre::antesDeGrabar(Recordset& rs, const PasoGrabacion& paso) {
    // The base check runs first. If it refuses, nothing of the previous data is written.
    if (!VentanaFichero::antesDeGrabar(rs, paso))
        return false;
    return paso([&] {
        // Pads the list to eight entries so that each column has a text.
        while (DatosPrevios.size() < int(kDatosPrevios.size()))
            DatosPrevios.append(QString());
        for (int i = 0; i < int(kDatosPrevios.size()); ++i) {
            const QString columna = QString::fromLatin1(kDatosPrevios[i]);
            QVariant valor;
            if (columna == u"CeutaMelilla" || columna == u"CapacidadCarga" ||
                columna == u"Local") {
                // Empty reads as the card's default answer.
                if (DatosPrevios[i].isEmpty())
                    DatosPrevios[i] = columna == u"Local" ? QStringLiteral("Sí")
                                                          : QStringLiteral("No");
                valor = DatosPrevios[i];
            } else {
                // Whole-number columns are written back in their read form, so "" becomes "0" and
                // " 12 " becomes "12". Text that cannot be read throws error 13 inside the step.
                valor = EnteroDeTexto(DatosPrevios[i]);
                DatosPrevios[i] = QString::number(valor.toInt());
            }
            rs.setValue(columna, valor);
        }
    });
}

void ModulosEmpre::LbMov_Click(int indice) {
    VentanaFichero::LbMov_Click(indice);
    // After moving to another record, the current epigraph is taken from that record.
    tomarEpigrafeActual();
}

void ModulosEmpre::entrarCampo(int indice) {
    if (indice != kEpigrafe) {
        // Any field other than the epigraph hides the browse label.
        imBrw_->hide();
        return;
    }
    PonerTag(imBrw_, QStringLiteral("0"));
    // A Tag of "0" is set before the browse label is shown next to the epigraph field.
    MostrarBotonConsulta(imBrw_, Cmp(kEpigrafe));
}

bool ModulosEmpre::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_) {
        // A mouse release on the label opens the browse and is consumed, so the label acts as a
        // button.
        if (evento->type() == QEvent::MouseButtonRelease) {
            ImBrw_Click();
            return true;
        }
        return false;
    }
    if (objeto == cmCalInd_) {
        if (evento->type() == QEvent::FocusIn) {
            imBrw_->hide();
            if (LsCmp())
                LsCmp()->hide();
        }
        // Focus on the button is passed on after hiding the browse label and the list.
        return false;
    }
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    const int indice = campo ? IndiceControl(campo) : -1;
    // Only the card's own fields are handled here: the index must map back to the same widget.
    if (campo && Cmp(indice) == campo) {
        if (evento->type() == QEvent::FocusIn) {
            entrarCampo(indice);
        } else if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const Qt::KeyboardModifiers estado =
                tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            const int k = tecla->key();
            const bool intro = k == Qt::Key_Return || k == Qt::Key_Enter;
            // No units for a module the epigraph does not have.
            if (indice >= kPrimeraUnidad && indice <= kUltimaUnidad && !intro &&
                k != Qt::Key_Escape && k != Qt::Key_Tab && !tecla->text().isEmpty() &&
                (estado & Qt::ControlModifier) == 0 &&
                Cmp(indice + 7)->text().trimmed().isEmpty())
                return true;
            if (indice == kEpigrafe && k == Qt::Key_L && estado == Qt::ControlModifier) {
                ImBrw_Click();
                return true;
            }
            // A refused epigraph keeps the user in the field.
            if (indice == kEpigrafe && intro && estado == Qt::NoModifier)
                if (PasoSalida* paso = PasoSalida::De(campo); paso && !paso->ejecutar())
                    return true;
        }
    }
    return VentanaFichero::eventFilter(objeto, evento);
}

void RegistrarVentanasModulos() {
    // Folder 1 of the taxpayer opens this card.
    RegistrarCarpeta(1, &AbrirVentanaCarpetaDe<ModulosEmpre>);
    RegistrarRegularizacion(QStringLiteral("RegulaModulos"), [](VentanaRegistro& tarjeta) {
        // The regularisation opens only when the card is a ModulosEmpre. For any other card,
        // nothing happens.
        if (auto* modulos = dynamic_cast<ModulosEmpre*>(&tarjeta)) {
            RegulaModulos ventana(*modulos, modulos);
            ventana.exec();
        }
    });
}
