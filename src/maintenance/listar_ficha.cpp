#include "maintenance/listar_ficha.h"

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "maintenance/ficha.h"
#include "maintenance/lista_valores.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/error_sistema.h"
#include "platform/report/comandos_informe.h"
#include "platform/report/destino_impresion.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/salida_informe.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <array>
#include <limits>
#include <memory>

using Informes::Banda;
using Informes::Fila;
using Informes::Informe;
using Informes::Maquetacion;

namespace {

const QString kModulo = QStringLiteral("Rutinas Impreso");

// Millimetres of the card's lines on an A4 page with 15 mm margins (180 mm of width).
constexpr double kAnchoUtil = 180;
constexpr double kMitad = 92;       // where the right-hand column starts
constexpr double kEtiqueta = 33;    // width of a caption
constexpr double kLinea = 4.6;      // height of one line of the card
constexpr double kSeparacion = 3.0; // space above each record, with its line

// The value of a column in the texts of its value list, when it has one and the code is in it.
QVariant SegunLista(const Fila& fila, const QString& columna, const char* lista) {
    const QVariant valor = fila.valor(columna);
    if (!lista)
        return valor;
    const QString texto =
        TextoDeLista(QStringLiteral("****02") + ListaValores(QString::fromLatin1(lista)), valor);
    return texto.isEmpty() ? valor : QVariant(texto);
}

// Texts of several columns joined by blanks, the empty ones left out.
QString Unir(const Fila& fila, std::initializer_list<const char*> columnas,
             const QString& separador = QStringLiteral(" ")) {
    QStringList partes;
    for (const char* c : columnas) {
        const QString texto = fila.texto(QString::fromUtf8(c)).trimmed();
        if (!texto.isEmpty())
            partes.append(texto);
    }
    return partes.join(separador);
}

QString NombrePersona(const Fila& fila) {
    const QString apellidos = Unir(fila, {"Apellido1", "Apellido2"});
    const QString nombre = fila.texto(QStringLiteral("Nombre")).trimmed();
    return nombre.isEmpty() ? apellidos : apellidos + u", " + nombre;
}

QString Direccion(const Fila& fila) {
    return Unir(fila, {"Siglas", "Domicilio", "Numero", "Escalera", "Piso", "Puerta"});
}

QString Cuenta(const Fila& fila) {
    return Unir(fila, {"BancoIBAN", "BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta"});
}

// Lays a record's captions and values out in the detail band: two to a line, or one across the
// whole line.
class Tarjeta {
public:
    explicit Tarjeta(Banda& banda) : banda_(banda) {}

    using Calculo = std::function<QVariant(const Fila&)>;

    Tarjeta& medio(const char* etiqueta, const char* columna, const char* lista = nullptr) {
        const QString c = QString::fromUtf8(columna);
        return medio(etiqueta, Calculo([c, lista](const Fila& f) { return SegunLista(f, c, lista); }));
    }
    Tarjeta& medio(const char* etiqueta, Calculo calculo) {
        const double x = derecha_ ? kMitad : 0;
        poner(etiqueta, x, kMitad - kEtiqueta - 2, std::move(calculo));
        if (derecha_)
            ++linea_;
        derecha_ = !derecha_;
        return *this;
    }
    Tarjeta& entero(const char* etiqueta, const char* columna, int lineas = 1) {
        const QString c = QString::fromUtf8(columna);
        return entero(etiqueta, Calculo([c](const Fila& f) { return f.valor(c); }), lineas);
    }
    Tarjeta& entero(const char* etiqueta, Calculo calculo, int lineas = 1) {
        saltar();
        Informes::Elemento& e = poner(etiqueta, 0, kAnchoUtil - kEtiqueta, std::move(calculo));
        if (lineas > 1)
            e.en(y(), kLinea * lineas).ajustar();
        linea_ += lineas;
        return *this;
    }
    // A caption over columns: a small table inside the card.
    Tarjeta& titulos(const std::vector<std::pair<QString, double>>& columnas,
                     double ancho = 28) {
        saltar();
        for (const auto& [titulo, x] : columnas)
            banda_.texto(titulo, x, ancho).en(y(), kLinea).negrita();
        ++linea_;
        return *this;
    }
    Tarjeta& columnas(const std::vector<std::pair<Calculo, double>>& columnas,
                      double ancho = 28) {
        saltar();
        for (const auto& [calculo, x] : columnas)
            banda_.calculado(calculo, x, ancho).en(y(), kLinea);
        ++linea_;
        return *this;
    }
    // The band's height, once every line is placed.
    void cerrar() {
        saltar();
        banda_.alto(y() + 1);
    }

private:
    double y() const { return kSeparacion + linea_ * kLinea; }
    void saltar() {
        if (derecha_) {
            ++linea_;
            derecha_ = false;
        }
    }
    Informes::Elemento& poner(const char* etiqueta, double x, double ancho, Calculo calculo) {
        banda_.texto(QString::fromUtf8(etiqueta), x, kEtiqueta).en(y(), kLinea).negrita();
        return banda_.calculado(std::move(calculo), x + kEtiqueta, ancho)
            .en(y(), kLinea)
            .izquierda();
    }

    Banda& banda_;
    int linea_ = 0;
    bool derecha_ = false;
};

Tarjeta::Calculo Col(const QString& columna) {
    return [columna](const Fila& f) { return f.valor(columna); };
}

// The address: in full for persons, the street alone for activities.
void Localizacion(Tarjeta& t, bool completa = true) {
    if (completa)
        t.entero("Domicilio", Direccion);
    else
        t.entero("Domicilio", "Domicilio");
    t.medio("Código Postal", "CodigoPostal").medio("Población", "Poblacion");
    t.medio("Provincia", "Provincia");
}

void Actividad(Tarjeta& t, bool conTipo) {
    if (conTipo)
        t.medio("Tipo", "TipoActividad", "TIPOACTI");
    t.medio("Epígrafe", "Epigrafe").entero("Descripción", "Descripcion");
    Localizacion(t, false);
}

// The seven modules of an activity: name, units, price and yield.
void Modulos(Tarjeta& t) {
    t.titulos({{QStringLiteral("Módulo"), 0},
               {QStringLiteral("Unidades"), 60},
               {QStringLiteral("Precio"), 95},
               {QStringLiteral("Rendimiento"), 135}},
              40);
    for (int n = 1; n <= 7; ++n) {
        const QString s = QString::number(n);
        t.columnas({{Col(u"Definicion" + s), 0},
                    {Col(u"Unidad" + s), 60},
                    {Col(u"Precio" + s), 95},
                    {Col(u"Rendimiento" + s), 135}},
                   40);
    }
}

// Per quarter, the columns named by the prefixes followed by the quarter's number.
void Trimestres(Tarjeta& t, std::initializer_list<std::pair<const char*, const char*>> columnas) {
    std::vector<std::pair<QString, double>> titulos{{QStringLiteral("Trimestre"), 0}};
    double x = 30;
    for (const auto& c : columnas) {
        titulos.emplace_back(QString::fromUtf8(c.first), x);
        x += 30;
    }
    t.titulos(titulos);
    for (int q = 1; q <= 4; ++q) {
        std::vector<std::pair<Tarjeta::Calculo, double>> fila;
        fila.emplace_back([q](const Fila&) { return QVariant(QStringLiteral("%1º").arg(q)); }, 0);
        double cx = 30;
        for (const auto& c : columnas) {
            fila.emplace_back(Col(QString::fromUtf8(c.second) + QString::number(q)), cx);
            cx += 30;
        }
        t.columnas(fila);
    }
}

struct Seccion {
    const char* titulo;
    const char* tabla; // empty: no section
    bool general;      // in the general database
    bool contador;     // the table has Contador, to order the rows by
    void (*describir)(Tarjeta&);
};

const std::array<Seccion, kUltimaSeccionFicha + 1> kSecciones = {{
    {"Contribuyentes", "Contribuyentes", true, false,
     [](Tarjeta& t) {
         t.medio("Código", "Codigo").medio("NIF", "Nif").entero("Apellidos y nombre",
                                                                 NombrePersona);
         Localizacion(t);
         t.medio("País", "CodigoPais")
             .medio("Teléfono", "Telefono")
             .medio("Móvil", "Movil")
             .medio("Fax", "Fax")
             .entero("Correo electrónico", "Email")
             .medio("Persona de contacto", "PersonaContacto")
             .medio("Teléfono contacto", "TelefonoContacto")
             .entero("Administración",
                     [](const Fila& f) {
                         return Unir(f, {"CodigoAdministracion", "AdministracionHacienda"});
                     })
             .medio("Delegación", "DelegacionHacienda")
             .medio("Administración IGIC", "CodigoAdministracionIGIC")
             .entero("Cuenta bancaria", Cuenta)
             .medio("Sociedad civil", "SociedadCivil")
             .medio("IVA mensual", "IVAMensual")
             .medio("IVA 4º trimestre", "IvaTrimestre4", "IVA4TRI")
             .medio("Domicilia el pago", "DomiciliaPago")
             .medio("Cuenta tributaria", "CuentaCorrienteTributaria")
             .medio("Pago hipoteca", "PagoHipoteca", "HIPOTECA")
             .medio("Discapacidad %", "Discapacidad")
             .entero("Observaciones", "Observaciones")
             .entero("Notas", "Notas", 4);
     }},
    {"Socios", "Socios", false, true,
     [](Tarjeta& t) {
         t.medio("NIF", "Nif").entero("Apellidos y nombre", NombrePersona);
         Localizacion(t);
         t.medio("Teléfono", "Telefono")
             .medio("Fax", "Fax")
             .entero("Correo electrónico", "Email")
             .medio("Participación %", "PorcentajeParticipacion")
             .medio("Pago hipoteca", "PagoHipoteca")
             .entero("Administración",
                     [](const Fila& f) {
                         return Unir(f, {"CodigoAdministracion", "AdministracionHacienda"});
                     })
             .medio("Delegación", "DelegacionHacienda")
             .entero("Cuenta bancaria", Cuenta);
     }},
    {"Módulos Empresariales", "Modulos Empresariales", false, true,
     [](Tarjeta& t) {
         Actividad(t, false);
         t.medio("Régimen de IVA", "RegimenIVA", "REGIVA")
             .medio("Fecha de alta", "FechaAlta")
             .medio("Fecha de baja", "FechaBaja");
         Modulos(t);
         t.medio("Rendimiento previo", "RendimientoPrevio")
             .medio("Rdto. irregular", "RdtoIrregular")
             .medio("Rendimiento neto", "NetoModulos")
             .medio("Neto año anterior", "NetoAnterior");
     }},
    {"Módulos Agrarios", "Modulos Agrarios", false, true,
     [](Tarjeta& t) {
         Actividad(t, false);
         t.medio("Índice jóvenes", "IndiceJovenes").medio("Neto año anterior", "NetoAnterior");
         Trimestres(t, {{"Reducción", "Reduccion"}, {"Reducción joven", "ReduccionJoven"}});
     }},
    {"Actividades Directas", "Actividades Directas", false, true,
     [](Tarjeta& t) {
         Actividad(t, true);
         t.medio("Modalidad", "Regimen", "REGIMEN")
             .medio("Régimen de IVA", "RegimenIVA", "REGIVA")
             .medio("Coef. gastos %", "CoeficienteGastos")
             .medio("Neto año anterior", "NetoAnterior")
             .medio("Fecha de alta", "FechaAlta")
             .medio("Fecha de baja", "FechaBaja");
         Trimestres(t, {{"Ingresos", "IngresoTrimestre"},
                        {"Gastos", "GastosTrimestre"},
                        {"Pago", "ImporteTrimestre"},
                        {"Retenciones", "RetencionTrimestre"},
                        {"Cuota", "CuotaTrimestre"}});
     }},
    {"I.V.A.", "Iva", false, true,
     [](Tarjeta& t) {
         Actividad(t, true);
         t.medio("Régimen", "Regimen", "REGIVA")
             .medio("Act. principal", "ActividadPrincipal")
             .medio("Fecha de alta", "FechaAlta")
             .medio("Fecha de baja", "FechaBaja");
         Modulos(t);
         t.medio("Cuota devengada", "CuotaDevengada")
             .medio("Cuota soportada", "CuotaSoportada")
             .medio("Cuota mínima", "CuotaMinima")
             .medio("Cuota derivada", "CuotaDerivada")
             .medio("Resultado", "Resultado");
     }},
    {"Clientes - Proveedores", "ClientesProveedores", false, true,
     [](Tarjeta& t) {
         t.medio("NIF", "Nif").medio("País", "CodigoPais").entero("Nombre", "Nombre");
         Localizacion(t);
         t.medio("Teléfono", "Telefono")
             .medio("Fax", "Fax")
             .entero("Correo electrónico", "Email")
             .medio("Volumen compras", "VolumenCompras")
             .medio("Volumen ventas", "VolumenVentas")
             .medio("Importe metálico", "ImporteMetalico")
             .medio("Importe inmueble", "ImporteInmueble")
             .medio("IVA %", "PorcentajeIVA")
             .medio("Recargo %", "PorcentajeRecargo")
             .medio("Declarado 347", "Baja")
             .medio("Metálico", "Metalico");
     }},
    {"Conceptos", "Conceptos", false, false,
     [](Tarjeta& t) {
         t.titulos({{QStringLiteral("Ingresos"), 0},
                    {QStringLiteral("Renta"), 36},
                    {QStringLiteral("IVA"), 50},
                    {QStringLiteral("347"), 64},
                    {QStringLiteral("Gastos"), 92},
                    {QStringLiteral("Renta"), 128},
                    {QStringLiteral("IVA"), 142},
                    {QStringLiteral("347"), 156}},
                   28);
         for (int n = 1; n <= 15; ++n) {
             const QString s = QString::number(n);
             t.columnas({{Col(u"DescripcionIngreso" + s), 0},
                         {Col(u"RentaIngreso" + s), 36},
                         {Col(u"IVAIngreso" + s), 50},
                         {Col(u"347Ingreso" + s), 64},
                         {Col(u"DescripcionGasto" + s), 92},
                         {Col(u"RentaGasto" + s), 128},
                         {Col(u"IVAGasto" + s), 142},
                         {Col(u"347Gasto" + s), 156}},
                        34);
         }
     }},
    {"Bienes de Inversión", "Bienes Inversion", false, true,
     [](Tarjeta& t) {
         t.entero("Descripción", "Descripcion")
             .entero("Tipo",
                     [](const Fila& f) {
                         return SegunLista(f, QStringLiteral("TipoInmovilizado"), "TIPOBIEN");
                     })
             .entero("Proveedor",
                     [](const Fila& f) { return Unir(f, {"NifProveedor", "NombreProveedor"}); })
             .medio("Nº anotación", "NumeroAnotacion")
             .medio("Valor de compra", "ValorCompra")
             .medio("Fecha de compra", "FechaCompra")
             .medio("Fecha utilización", "FechaUtilizacion")
             .medio("Amortización", "TipoAmortizacion", "TIPOAMOR")
             .medio("Amortización %", "PorcentajeAmortizacion")
             .medio("Años", "Años")
             .medio("Fin amortización", "FechaFinAmortizacion")
             .medio("Valor residual", "ValorResidual")
             .medio("Amort. anterior", "AmortizacionAntes")
             .medio("Amort. anual", "AmortizacionAnual")
             .medio("Amort. total", "AmortizacionTotal")
             .medio("Fecha de baja", "FechaBaja")
             .entero("Motivo de baja", "MotivoBaja")
             .entero("Observaciones", "Observaciones");
     }},
    {"No Residentes 214", "Datos 214", false, true,
     [](Tarjeta& t) {
         t.medio("NIF", "Nif").medio("Representante", "CodigoRepresentante");
         Localizacion(t);
         t.medio("Ref. catastral", "ReferenciaCatastral")
             .medio("Valor catastral", "Nume1")
             .medio("Valor inmueble", "ValorInmueble")
             .medio("Propiedad %", "PorcentajePropiedad")
             .medio("Valor actualizado", "ValorActualizado")
             .medio("Días de uso", "DiasUso")
             .medio("Patrimonio", "Patrimonio")
             .medio("Gravamen %", "PorcentajeGravamen")
             .medio("Deudas", "Deudas");
     }},
    {"I.G.I.C.", "IGIC", false, true,
     [](Tarjeta& t) {
         Actividad(t, true);
         t.medio("Régimen", "Regimen", "REGIVA").medio("Act. principal", "ActividadPrincipal");
         Modulos(t);
         t.medio("Cuota devengada", "CuotaDevengada")
             .medio("Cuota soportada", "CuotaSoportada")
             .medio("Cuota mínima", "CuotaMinima")
             .medio("Cuota derivada", "CuotaDerivada")
             .medio("Resultado", "Resultado");
     }},
    {"Representantes", "Representantes", false, true,
     [](Tarjeta& t) {
         t.medio("NIF", "Nif").entero("Apellidos y nombre", NombrePersona);
         Localizacion(t);
         t.medio("Teléfono", "Telefono")
             .medio("Fax", "Fax")
             .entero("Correo electrónico", "Email")
             .entero("Clase", "Clase", 1)
             .medio("Fecha del poder", "FechaPoder")
             .medio("Notaría", "Notaria");
     }},
}};

struct VentanaSeccion {
    const char* ventana;
    int seccion;
};

constexpr VentanaSeccion kVentanas[] = {
    {"Socios", 1}, {"ModulosEmpre", 2}, {"Agrarias", 3},   {"Directa", 4},
    {"IVA", 5},    {"CliPro", 6},       {"Conceptos", 7},  {"BInversion", 8},
    {"IGIC", 10},  {"Representantes", 11},
};

Informe InformeSeccion(const Seccion& s, const QString& codigo, const QString& titulo) {
    const QString nombre = QString::fromUtf8(s.titulo);
    Informe informe(u"Ficha - " + nombre);
    informe.fuente(informe.familia(), 8);
    Banda& cabecera = informe.cabeceraPagina().alto(16);
    cabecera.texto(nombre, 0, 110).en(0, 7).puntos(13).negrita();
    cabecera.texto(u"Código  " + codigo, 110, 70).en(0, 7).derecha().puntos(10).negrita();
    cabecera.texto(titulo, 0, kAnchoUtil).en(7, 6).puntos(10);
    cabecera.linea(0, kAnchoUtil).en(14);

    Banda& pie = informe.piePagina().alto(8);
    pie.linea(0, kAnchoUtil).en(1);
    pie.texto(NombreUsuario, 0, 120).en(2, 5);
    pie.pagina(120, 60).en(2, 5).derecha();

    Banda& detalle = informe.detalle();
    detalle.linea(0, kAnchoUtil).en(1);
    Tarjeta tarjeta(detalle);
    s.describir(tarjeta);
    tarjeta.cerrar();

    return informe;
}

// The section's data command: its rows, held until the section is laid out.
QString ComandoSeccion(const Seccion& s) {
    return QStringLiteral("Ficha ") + QString::fromUtf8(s.tabla);
}

std::unique_ptr<Informes::ComandoInforme> FilasSeccion(const Seccion& s, const QString& codigo) {
    const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?%2")
                            .arg(QString::fromUtf8(s.tabla),
                                 s.contador ? QStringLiteral(" ORDER BY Contador") : QString());
    BaseDatos& db = s.general ? DbGeneral : DbDatos;
    return std::make_unique<Informes::ComandoInforme>(ComandoSeccion(s), db, sql,
                                                      QVariantList{codigo});
}

} // namespace

QString TituloSeccionFicha(int seccion) {
    if (seccion < 0 || seccion > kUltimaSeccionFicha)
        return QString();
    return QString::fromUtf8(kSecciones[seccion].titulo);
}

int SeccionFichaDeVentana(const QString& ventana) {
    for (const VentanaSeccion& v : kVentanas)
        if (ventana == QLatin1String(v.ventana))
            return v.seccion;
    return -1;
}

std::optional<Maquetacion> MaquetarSeccionFicha(int seccion, const QString& codigo,
                                                const QString& titulo) {
    if (seccion < 0 || seccion > kUltimaSeccionFicha)
        return std::nullopt;
    const Seccion& s = kSecciones[seccion];
    const auto datos = FilasSeccion(s, codigo);
    Informes::FilasRecordset filas(datos->recordset());
    return Informes::Maquetar(InformeSeccion(s, codigo, titulo), filas);
}

Maquetacion MaquetarPortada(const QString& codigo, const QString& nombre) {
    Informe informe(QStringLiteral("Ficha - Portada"));
    Banda& cabecera = informe.cabeceraInforme().alto(150);
    cabecera.texto(QStringLiteral("FICHA del CONTRIBUYENTE "), 0, kAnchoUtil)
        .en(60, 14)
        .centro()
        .puntos(22)
        .negrita();
    cabecera.texto(TituloAplicacion(), 0, kAnchoUtil).en(85, 8).centro().puntos(12); // LbApli
    cabecera.texto(NombreUsuario, 0, kAnchoUtil).en(95, 8).centro().puntos(12);     // LbEmpresa
    cabecera.texto(u"Código  " + codigo, 0, kAnchoUtil)                               // LbCodigo
        .en(115, 8)
        .centro()
        .puntos(14)
        .negrita();
    cabecera.texto(nombre, 0, kAnchoUtil).en(125, 8).centro().puntos(14).negrita(); // LbNombre
    informe.piePagina().alto(8).texto(TextoFecha(Hoy()), 0, kAnchoUtil).en(2, 5).derecha();
    // The cover reads the taxpayer by its code; the labels are the program's.
    Informes::ComandoInforme datos(ComandoSeccion(kSecciones[0]), DbGeneral,
                                   QStringLiteral("SELECT Codigo FROM [Contribuyentes] WHERE Codigo = ?"),
                                   {codigo});
    Informes::FilasRecordset filas(datos.recordset());
    return Informes::Maquetar(informe, filas);
}

void ImprimirInformesEn(QPrinter& impresora, const std::vector<Maquetacion>& informes) {
    if (informes.empty())
        return;
    const Informe& primero = informes.front().informe();
    impresora.setFullPage(true);
    // The pages chosen in the printer dialog, counted over the whole job.
    int desde = 1;
    int hasta = std::numeric_limits<int>::max();
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        desde = impresora.fromPage();
        hasta = std::max(desde, impresora.toPage());
    }
    Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
        destino.setPageLayout(QPageLayout(primero.tamano(), primero.orientacion(),
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter pintor;
        if (!pintor.begin(&destino)) throw ErrorSistema(482, QStringLiteral("Error de impresora"));
        bool primera = true;
        int numero = 0;
        for (const Maquetacion& m : informes) {
            for (int p = 0; p < m.paginas(); ++p) {
                ++numero;
                if (numero < desde || numero > hasta) continue;
                if (!primera && !destino.newPage())
                    throw ErrorSistema(482, QStringLiteral("Error de impresora"));
                primera = false;
                Informes::PintarPagina(pintor, m, p);
            }
        }
        pintor.end();
    });
}

void ListarSubFicha(int seccion, const QString& codigo, const QString& titulo, bool preguntar,
                    bool vista) {
    try {
        std::optional<Maquetacion> m;
        {
            PunteroEspera espera;
            m = MaquetarSeccionFicha(seccion, codigo, titulo);
        }
        if (!m)
            return;
        PunteroPorDefecto();
        if (vista) {
            Informes::VerInforme(*m);
        } else if (preguntar) {
            Informes::Imprimir(*m);
        } else {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setDocName(m->informe().titulo());
            if (Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"),
                                                 m->paginas(), false))
                ImprimirInformesEn(impresora, {*m});
        }
    } catch (const ErrorSistema& e) {
        PunteroPorDefecto();
        TratarError(kModulo, QStringLiteral("ListarSubFicha()"), e);
    }
}

void ListarFicha(VentanaRegistro& ventana, const QString& codigo, const QString& titulo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return;
    if (ventana.nombre() == u"EntradaDatos") {
        const auto texto = [&ventana](int i) {
            return ventana.Cmp(i) ? ventana.Cmp(i)->text() : QString();
        };
        Ficha ficha(c, texto(1) + u' ' + texto(2) + u", " + texto(3), ventana.formulario());
        ficha.exec();
    } else if (const int seccion = SeccionFichaDeVentana(ventana.nombre()); seccion >= 0) {
        ListarSubFicha(seccion, c, titulo, true, true);
    }
    // The focus goes back to the field last entered.
    QLabel* mov = ventana.LbMov(0);
    if (mov && Tag(mov).isEmpty())
        PonerTag(mov, QStringLiteral("1"));
    bool ok = false;
    const int indice = mov ? Tag(mov).toInt(&ok) : 1;
    if (QLineEdit* campo = ventana.Cmp(ok ? indice : 1); campo && campo->isEnabled())
        campo->setFocus();
    PunteroPorDefecto();
}

void InstalarServiciosFicha() {
    Servicios().listarFicha = ListarFicha;
}
