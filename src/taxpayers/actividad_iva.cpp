#include "taxpayers/actividad_iva.h"

#include "core/bases_datos.h"
#include "core/campos_mantenimiento.h"
#include "core/paso_salida.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/formulario_mnt.h"
#include "maintenance/lista_valores.h"
#include "maintenance/motor_mantenimiento.h"
#include "maintenance/tipo_epigrafe.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/boton_epigrafe.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/epigrafe_tarjeta.h"
#include "taxpayers/regula_agraria.h"
#include "taxpayers/regula_iva.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// The runtime's type mismatch: a box that holds no number.
constexpr long kErrorNoEsNumeroIva = 13;

const QString kMensajeDesbordamiento =
    QStringLiteral("El valor introducido o calculado es muy grande para el campo.");

QList<int> RangoCampos(int desde, int hasta) {
    QList<int> r;
    for (int i = desde; i <= hasta; ++i)
        r.append(i);
    return r;
}

// A legal column as a number; Null is 0.
double NumeroLegalIva(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Importe>())
        return v.value<Importe>().aDouble();
    return v.toDouble();
}

// The card's captions by column: the IGIC card numbers its last fields otherwise and reads the
// same words. A numbered column is its root, the number and a suffix.
QString RotuloActividadIva(const QString& columna) {
    struct Rotulo {
        const char* columna;
        const char* texto;
    };
    static constexpr Rotulo kFijos[] = {
        {"TipoActividad", "Actividad"},
        {"Epigrafe", "Epígrafe"},
        {"Descripcion", "Descripción"},
        {"Domicilio", "Domicilio"},
        {"CodigoPostal", "Código postal"},
        {"Poblacion", "Población"},
        {"Provincia", "Provincia"},
        {"Regimen", "Régimen"},
        {"PorcentajeMinimo", "%Mínimo"},
        {"IndiceAgricola", "Ind.act.agrícola"},
        {"IndiceTemporada", "Índice temporada"},
        {"DiasTemporada", "Días temporada"},
        {"RendimientoPrevio", "Cuota devengada"},
        {"PorcentajeTrimestre", "%Trimestre"},
        {"CuotaMinima", "Cuota mínima"},
        {"CuotaDevengada", "Cuota devengada reg."},
        {"CuotaSoportada", "Cuota soportada"},
        {"CuotaDerivada", "Cuota derivada"},
        {"CuotaDevengadaLoterias", "Cuota dev. loterías"},
        {"Por1Devengada", "1% cuota devengada"},
        {"Resultado", "Resultado"},
        {"CuotaOtrosPaises", "Dev. cuota otros países"},
        {"IndiceAgricola12T", "Índice act. agrícola 1/2T"},
        {"FechaAlta", "Fecha alta"},
        {"FechaBaja", "Fecha baja"},
        {"ActividadPrincipal", "Actividad principal"},
    };
    struct Numerado {
        const char* raiz;
        const char* sufijo;
        const char* texto; // %1 the number
    };
    static constexpr Numerado kNumerados[] = {
        {"UnidadRegularizada", "", "Unidades %1 reg."},
        {"Unidad", "", "Unidades %1"},
        {"LoteriaTrimestre", "", "Lotería %1º trimestre"},
        {"IngresosTrimestre", "", "Ingresos %1º trimestre"},
        {"DiasTrimestre", "", "Días %1º trimestre"},
        {"CuotaTrimestre", "", "Cuota %1º trimestre"},
        {"Definicion", "", "Módulo %1"},
        {"Precio", "", "Cuota unidad %1"},
        {"Rendimiento", "", "Cuota módulo %1"},
        {"CuotaDevengada", "", "Cuota dev. %1º trim."},
        {"VolumenIngresos", "Agr", "Ingresos agr. %1º sem."},
        {"CuotaSoportada", "Agr", "Cuota sop. agr. %1º sem."},
        {"Loterias", "P", "Loterías %1º sem."},
    };
    for (const Rotulo& r : kFijos)
        if (columna == QLatin1StringView(r.columna))
            return QString::fromUtf8(r.texto);
    for (const Numerado& n : kNumerados) {
        const QLatin1StringView raiz(n.raiz), sufijo(n.sufijo);
        if (!columna.startsWith(raiz) || !columna.endsWith(sufijo)) continue;
        bool esNumero = false;
        const int numero =
            columna.mid(raiz.size(), columna.size() - raiz.size() - sufijo.size()).toInt(&esNumero);
        if (esNumero) return QString::fromUtf8(n.texto).arg(numero);
    }
    return QString();
}

} // namespace

ActividadIva::ActividadIva(Impuesto impuesto, const QString& codigo, QWidget* padre)
    : VentanaFichero(impuesto == Impuesto::IVA ? QStringLiteral("IVA") : QStringLiteral("IGIC"),
                     impuesto == Impuesto::IVA ? QStringLiteral("I.V.A.")
                                               : QStringLiteral("I.G.I.C."),
                     impuesto == Impuesto::IVA ? 4 : 9, codigo,
                     [impuesto](int indice) {
                         const CampoVentana* c = CampoDeVentana(
                             impuesto == Impuesto::IVA ? QStringLiteral("IVA")
                                                       : QStringLiteral("IGIC"),
                             indice);
                         return c ? RotuloActividadIva(c->columna) : QString();
                     },
                     padre),
      impuesto_(impuesto) {
    PonerTag(LbVub(), QStringLiteral("1"));
    imBrw_ = new BotonEpigrafe(this);
    imBrw_->installEventFilter(this);
    AlCambiarCampos([this](int i) { campoCambiado(i); });
    // In the simplified regime the epigraph is looked up whichever way its box is left. One the
    // legal table lacks is told and stays: the card takes its figures as typed.
    PasoSalida::Instalar(Cmp(kIvaEpigrafe), vive(), [this] {
        QLineEdit* campo = Cmp(kIvaEpigrafe);
        if (regimen() == u"S") {
            campo->setText(campo->text().trimmed());
            CambiarEpigrafe(campo->text());
        }
        return true;
    });
}

bool ActividadIva::abrir() {
    const QString tabla = impuesto_ == Impuesto::IVA ? QStringLiteral("LegalIVA")
                                                     : QStringLiteral("IGIC");
    const QString contexto = impuesto_ == Impuesto::IVA ? QStringLiteral("LegalIVA")
                                                        : QStringLiteral("LegalIGIC");
    const auto legal = AbrirLegalTarjeta(objectName(), tabla, contexto);
    if (!legal) {
        descargar();
        return false;
    }
    legal_ = *legal;
    if (!VentanaFichero::abrir())
        return false;
    tomarEpigrafeGuardado();
    return true;
}

QLabel* ActividadIva::ImBrw() const {
    return imBrw_;
}

QString ActividadIva::tipo() const {
    const QLineEdit* c = Cmp(kIvaTipoActividad);
    return c ? CodigoDeLista(Tag(c).mid(5), c->text()) : QString();
}

QString ActividadIva::regimen() const {
    const QLineEdit* c = Cmp(kIvaRegimen);
    return c ? CodigoDeLista(Tag(c).mid(5), c->text()) : QString();
}

bool ActividadIva::simplificada() const {
    return tipo() == u"E" && regimen() == u"S";
}

bool ActividadIva::agricolaSimplificada() const {
    return tipo() == u"A" && regimen() == u"S";
}

QStringList ActividadIva::textos() const {
    QStringList t;
    for (int i = 0; i < kCamposIva; ++i)
        t.append(Cmp(i) ? Cmp(i)->text() : QString());
    return t;
}

void ActividadIva::volcar(const QStringList& campos) {
    const QString antes = Tag(LbVub());
    PonerTag(LbVub(), QStringLiteral("0"));
    for (int i = 0; i < campos.size(); ++i)
        if (QLineEdit* c = Cmp(i); c && c->text() != campos[i])
            c->setText(campos[i]);
    PonerTag(LbVub(), antes);
}

namespace {

// Two texts of one figure: "0" and "0,00" are the same amount.
bool MismaCifraIva(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const std::optional<Importe> x = LeerImporte(a.trimmed());
    const std::optional<Importe> y = LeerImporte(b.trimmed());
    return x && y && *x == *y;
}

} // namespace

void ActividadIva::CalcularCifras() {
    const QString t = tipo();
    const QString r = regimen();
    const QList<int> derivados = CamposDerivadosIva(t, r, impuesto_);
    if (derivados.isEmpty())
        return;
    const QStringList antes = textos();
    QStringList despues;
    std::optional<ErrorSistema> fallo;
    try {
        despues = CifrasActividadIva(antes, t, r, impuesto_);
    } catch (const ErrorSistema& e) {
        // Nothing is left from an earlier input: the figures this run would have given are 0.
        fallo = e;
        despues = antes;
        for (int n : derivados)
            despues[n] = ImporteConMiles(Importe());
    }
    QStringList escribir = antes;
    bool cambiado = false;
    for (int n : derivados)
        if (!MismaCifraIva(antes[n], despues[n])) {
            escribir[n] = despues[n];
            cambiado = true;
        }
    if (cambiado) {
        volcar(escribir);
        PonerTag(LbOp(1), QStringLiteral("*"));
    }
    // A box that holds no number is named by the save, which stores nothing until it does.
    if (fallo && fallo->numero() != kErrorNoEsNumeroIva) {
        if (fallo->numero() == Importe::kErrorDesbordamiento)
            Dialogos::Informacion(kMensajeDesbordamiento);
        else
            TratarError(objectName(), t == u"A" ? QStringLiteral("CalRdtoAgrAgr()")
                                                : QStringLiteral("CalRdtoActAgr()"),
                        *fallo);
    }
}

void ActividadIva::recalcularCifras() {
    if (hayRegistros())
        CalcularCifras();
}

bool ActividadIva::unidadSinModulo(int n) const {
    if (n < kIvaUnidad1 || n >= kIvaUnidad1 + 7 || !Cmp(n) || !Cmp(n + 23))
        return false;
    if (!Cmp(n + 23)->text().trimmed().isEmpty())
        return false;
    const std::optional<Importe> unidades = LeerImporte(Cmp(n)->text().trimmed());
    return !unidades || !unidades->esCero();
}

void ActividadIva::campoCambiado(int n) {
    if (n == kIvaTipoActividad || n == kIvaRegimen) {
        // While a record is shown its stored values stand: the groups are only enabled.
        const bool presentando = Tag(LbVub()) == u"0";
        aplicarTipoRegimen(!presentando);
        if (!presentando)
            CalcularCifras();
        return;
    }
    if (Tag(LbVub()) == u"0")
        return;
    if (CamposDerivadosIva(tipo(), regimen(), impuesto_).contains(n))
        return;
    // Pasted, dropped or written, units of a module the card lacks are refused as typed keys are.
    if (unidadSinModulo(n)) {
        QStringList t = textos();
        t[n] = ImporteConMiles(Importe());
        volcar(t);
    }
    CalcularCifras();
}

void ActividadIva::activarGrupo(const QList<int>& campos, bool activar, bool limpiar) {
    QStringList t = textos();
    for (int n : campos) {
        if (QLineEdit* c = Cmp(n))
            c->setEnabled(activar);
        if (!activar && limpiar) {
            if (n >= kIvaDefinicion1 && n < kIvaDefinicion1 + 7)
                t[n].clear();
            else if (n >= kIvaDias1 && n < kIvaDias1 + 4)
                t[n] = QStringLiteral("0");
            else
                t[n] = ImporteConMiles(Importe());
        }
    }
    if (!activar && limpiar)
        volcar(t);
}

void ActividadIva::activarEmp(bool activar, bool limpiar) {
    activarGrupo(RangoCampos(kIvaUnidad1, kIvaUnidad1 + 6) + RangoCampos(kIvaDefinicion1, kIvaRendimientoPrevio) +
                     RangoCampos(kIvaLoteria1, kIvaLoteria1 + 3) + RangoCampos(kIvaDias1, kIvaDias1 + 3),
                 activar, limpiar);
    if (activar && limpiar) {
        const QString epigrafe = Cmp(kIvaEpigrafe) ? Cmp(kIvaEpigrafe)->text().trimmed() : QString();
        if (!epigrafe.isEmpty())
            if (const auto fila = filaLegal(epigrafe))
                presentarEpigrafe(*fila);
    }
}

void ActividadIva::aplicarTipoRegimen(bool limpiar) {
    const QString t = tipo();
    const bool simple = regimen() == u"S";
    // The card's own figures are computed, never typed over.
    const QList<int> derivados = CamposDerivadosIva(t, regimen(), impuesto_);
    for (int n : RangoCampos(kIvaCuota1, kIvaCuota1 + 3) + RangoCampos(kIvaRendimiento1, kIvaRendimientoPrevio) +
                     RangoCampos(kIvaCuotaDevengadaAgr1, kIvaCuotaDevengadaAgr1 + 2))
        if (QLineEdit* c = Cmp(n))
            c->setReadOnly(derivados.contains(n));
    QList<int> agricolas = RangoCampos(kIvaIngresos1, kIvaIngresos1 + 3);
    if (impuesto_ == Impuesto::IVA)
        agricolas += RangoCampos(kIvaCuotaDevengadaAgr1, kIvaCuotaDevengadaAgr1 + 2);
    const QList<int> cuotas = RangoCampos(kIvaCuota1, kIvaCuota1 + 3);
    if (t == u"A") {
        letraLegal_ = QStringLiteral("A");
        activarGrupo(agricolas, simple, limpiar);
        activarEmp(false, limpiar);
        activarGrupo(cuotas, simple, limpiar);
    } else if (t == u"P") {
        letraLegal_ = QStringLiteral("P");
        activarGrupo(agricolas, false, limpiar);
        activarEmp(false, limpiar);
        activarGrupo(cuotas, false, limpiar);
    } else if (t == u"E") {
        letraLegal_ = QStringLiteral("E");
        activarGrupo(agricolas, false, limpiar);
        activarEmp(simple, limpiar);
        activarGrupo(cuotas, simple, limpiar);
    }
}

std::optional<FilaLegalIva> ActividadIva::filaLegal(const QString& epigrafe) {
    if (!legal_.isOpen())
        return std::nullopt;
    try {
        legal_.seek(QStringLiteral("="), {QStringLiteral("E"), QStringLiteral("I"), letraLegal_,
                                          epigrafe});
        if (legal_.noMatch())
            return std::nullopt;
        FilaLegalIva f;
        f.descripcion = legal_.value(QStringLiteral("Descripcion")).toString();
        for (int r = 0; r < 7; ++r) {
            f.modulos[r] = legal_.value(u"Descrip" + QString::number(r + 1) + u'L').toString();
            f.precios[r] = Informes::ImporteDeValor(legal_.value(u"Precio" + QString::number(r + 1)));
        }
        f.porTrimestre = NumeroLegalIva(legal_.value(QStringLiteral("PorTrimestre")));
        f.porMinimo = NumeroLegalIva(legal_.value(QStringLiteral("PorMinimo")));
        f.porAgraria = NumeroLegalIva(legal_.value(QStringLiteral("PorAgraria")));
        if (impuesto_ == Impuesto::IVA)
            f.exceso = NumeroLegalIva(legal_.value(QStringLiteral("Exceso")));
        return f;
    } catch (const ErrorSistema& e) {
        TratarError(objectName(), QStringLiteral("CambiarEpigrafe()"), e,
                    impuesto_ == Impuesto::IVA ? QStringLiteral("LegalIVA")
                                               : QStringLiteral("LegalIGIC"));
        return std::nullopt;
    }
}

void ActividadIva::presentarEpigrafe(const FilaLegalIva& fila) {
    QStringList c = textos();
    PresentarEpigrafeIva(c, fila, simplificada(), tipo(), impuesto_);
    volcar(c);
}

bool ActividadIva::CambiarEpigrafe(const QString& epigrafe) {
    const std::optional<FilaLegalIva> fila = filaLegal(epigrafe);
    if (!fila) {
        Dialogos::Informacion(u"El epígrafe " + epigrafe + u" no existe.");
        return false;
    }
    const QStringList c = textos();
    const Importe precio1 = LeerImporte(c[kIvaPrecio1].trimmed()).value_or(Importe());
    const bool indiceDado =
        !LeerImporte(c[kIvaIndiceAgricola].trimmed()).value_or(Importe()).esCero();
    // Both cards: an unchanged agricultural epigraph is refilled only while it has no index.
    if (precio1 == fila->precios[0] && epigrafe == epigrafeGuardado_ &&
        (letraLegal_ != u"A" || indiceDado))
        return true;
    if (epigrafe != epigrafeGuardado_ && !epigrafeGuardado_.isEmpty()) {
        if (Dialogos::Mensaje(
                QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
                Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                QStringLiteral("Información")) == Dialogos::Respuesta::Si) {
            QStringList t = textos();
            for (int n = kIvaUnidad1; n < kIvaUnidad1 + 7; ++n)
                t[n] = ImporteConMiles(Importe());
            volcar(t);
            presentarEpigrafe(*fila);
        }
    } else {
        presentarEpigrafe(*fila);
    }
    // A refill is a change of the card: every figure follows what it now shows.
    CalcularCifras();
    epigrafeGuardado_ = epigrafe;
    return true;
}

void ActividadIva::BuscarEpigrafe() {
    QLineEdit* campo = Cmp(kIvaEpigrafe);
    if (!campo)
        return;
    if (regimen() != u"S") {
        const QString actividad = Cmp(kIvaTipoActividad) ? Cmp(kIvaTipoActividad)->text() : QString();
        if (actividad.trimmed().isEmpty()) {
            Dialogos::Informacion(
                QStringLiteral("Para visualizar los epígrafes se ha de informar una Actividad."));
            return;
        }
        // The list writes the chosen epigraph and description into fields 1 and 2.
        PunteroEspera espera;
        TipoEPIGRAFE lista(this);
        PonerTag(&lista, objectName());
        lista.setProperty("Parametros", QString::number(TipoActividadNum(actividad)));
        lista.exec();
        return;
    }
    const QString elegido = ElegirEpigrafeLegal(
        campo, impuesto_ == Impuesto::IVA ? QStringLiteral("LegalIVA") : QStringLiteral("IGIC"),
        letraLegal_);
    if (elegido.isEmpty())
        return;
    if (CambiarEpigrafe(elegido) && Cmp(kIvaDescripcion))
        Cmp(kIvaDescripcion)->setFocus();
}

void ActividadIva::tomarEpigrafeGuardado() {
    epigrafeGuardado_ = EpigrafeDelRegistro(*this).value_or(QString());
}

void ActividadIva::LbOp_Click(int indice) {
    QPointer<ActividadIva> yo(this);
    VentanaFichero::LbOp_Click(indice);
    if (!yo)
        return;
    if (indice == 3)
        aplicarTipoRegimen(false); // a new record gets every field enabled by the engine
    if (recordset())
        tomarEpigrafeGuardado();
}

// The first activity starts in its type field as if the user had entered it.
void ActividadIva::trasCrearPrimerRegistro() {
    EntrarCampo(*this, 0);
}

PeticionBrw ActividadIva::brwRegistro(Recordset& rs) {
    PeticionBrw peticion = VentanaFichero::brwRegistro(rs);
    if (impuesto_ == Impuesto::IGIC)
        peticion.nombre = QStringLiteral("ActividadesIGIC");
    return peticion;
}

void ActividadIva::LbMov_Click(int indice) {
    VentanaFichero::LbMov_Click(indice);
    tomarEpigrafeGuardado();
}

bool ActividadIva::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == imBrw_)
        return FiltrarBotonConsulta(evento, [this] { BuscarEpigrafe(); });
    if (evento->type() == QEvent::FocusIn)
        if (auto* campo = qobject_cast<QLineEdit*>(objeto))
            imBrw_->enfocado(campo, Cmp(kIvaEpigrafe));
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (campo && campo == Cmp(kIvaEpigrafe)) {
            if (tecla->key() == Qt::Key_L && tecla->modifiers() == Qt::ControlModifier) {
                BuscarEpigrafe();
                return true;
            }
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                if (PasoSalida* paso = PasoSalida::De(campo)) paso->ejecutar();
        }
        for (int n = kIvaUnidad1; n < kIvaUnidad1 + 7; ++n)
            if (campo && campo == Cmp(n) && Cmp(n + 23) && Cmp(n + 23)->text().trimmed().isEmpty() &&
                !tecla->text().isEmpty() && tecla->text().at(0).isPrint())
                return true; // a module without a name takes no units
    }
    return VentanaFichero::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------------

namespace {

template <class Dialogo>
void AbrirRegularizacionIva(VentanaRegistro& tarjeta) {
    auto* actividad = dynamic_cast<ActividadIva*>(&tarjeta);
    if (!actividad)
        return;
    Dialogo dialogo(*actividad, actividad);
    dialogo.exec();
}

} // namespace

void RegistrarActividadesIva() {
    RegistrarCarpeta(4, [](const QString& codigo, const QString& clave) {
        return MostrarVentanaCarpeta(
            new ActividadIva(Impuesto::IVA, codigo, QApplication::activeWindow()), clave);
    });
    RegistrarCarpeta(9, [](const QString& codigo, const QString& clave) {
        return MostrarVentanaCarpeta(
            new ActividadIva(Impuesto::IGIC, codigo, QApplication::activeWindow()), clave);
    });
    RegistrarCarpeta(2, &AbrirVentanaCarpetaDe<Agrarias>);
    RegistrarRegularizacion(QStringLiteral("Regula"), &AbrirRegularizacionIva<RegulaIva>);
    RegistrarRegularizacion(QStringLiteral("RegulaIGIC"), &AbrirRegularizacionIva<RegulaIva>);
    RegistrarRegularizacion(QStringLiteral("RegulaAgr"), &AbrirRegularizacionIva<RegulaAgr>);
}
