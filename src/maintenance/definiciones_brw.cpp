#include "maintenance/definiciones_brw.h"

#include <QHash>

namespace {

constexpr Qt::Alignment kIzquierda = Qt::AlignLeft;
constexpr Qt::Alignment kCentro = Qt::AlignHCenter;
constexpr Qt::Alignment kDerecha = Qt::AlignRight;

const QString kCabeceraContribuyentes = QStringLiteral("Select Codigo,Nif,Apellido1,Apellido2,Nombre");

QList<ColumnaBrw> ColumnasContribuyentes(bool todos) {
    QList<ColumnaBrw> c = {
        {QStringLiteral("Codigo"), QStringLiteral("Código"), 1200, kIzquierda, {}},
        {QStringLiteral("Nif"), QStringLiteral("NIF"), 1200, kIzquierda, {}},
        {QStringLiteral("Apellido1"), QStringLiteral("1r Apellido / Razón Social"), 2800, kIzquierda, {}},
        {QStringLiteral("Apellido2"), QStringLiteral("2º Apellido"), 1900, kIzquierda, {}},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1700, kIzquierda, {}},
    };
    if (todos) {
        c.append({QStringLiteral("vA1"), QStringLiteral("Ruk"), 400, kCentro, {}});
        c.append({QStringLiteral("vA2"), QStringLiteral("Kiv"), 400, kCentro, {}});
        c.append({QStringLiteral("vA3"), QStringLiteral("Tov"), 400, kCentro, {}});
        c.append({QStringLiteral("vA4"), QStringLiteral("Dru"), 400, kCentro, {}});
    }
    return c;
}

QList<ColumnaBrw> ColumnasActividad() {
    return {{QStringLiteral("TipoActividad"), QStringLiteral("Tipo"), 500, kCentro, {}},
            {QStringLiteral("Epigrafe"), QStringLiteral("Epígrafe"), 1000, kIzquierda, {}},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 6500, kIzquierda, {}}};
}

QList<ColumnaBrw> ColumnasModulos() {
    return {{QStringLiteral("Epigrafe"), QStringLiteral("Epígrafe"), 1000, kIzquierda, {}},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 7000, kIzquierda, {}}};
}

QList<ColumnaBrw> ColumnasLegal() {
    return {{QStringLiteral("Tipo"), QStringLiteral("Tipo"), 500, kCentro, {}},
            {QStringLiteral("Epigrafe"), QStringLiteral("Epígrafe"), 1000, kIzquierda, {}},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 5000, kIzquierda, {}}};
}

QList<ColumnaBrw> ColumnasSocios() {
    return {{QStringLiteral("Nif"), QStringLiteral("NIF"), 1300, kIzquierda, {}},
            {QStringLiteral("Apellido1"), QStringLiteral("1r Apellido / Razón Social"), 2800, kIzquierda, {}},
            {QStringLiteral("Apellido2"), QStringLiteral("2º Apellido"), 2100, kIzquierda, {}},
            {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1800, kIzquierda, {}},
            {QStringLiteral("PorcentajeParticipacion"), QStringLiteral("%Part."), 800, kDerecha,
             QStringLiteral("#0.00")}};
}

QList<ColumnaBrw> ColumnasCliPro() {
    return {{QStringLiteral("Nif"), QStringLiteral("NIF"), 1300, kIzquierda, {}},
            {QStringLiteral("Nombre"), QStringLiteral("Nombre o Razón Social"), 3000, kIzquierda, {}},
            {QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 2800, kIzquierda, {}},
            {QStringLiteral("VolumenCompras"), QStringLiteral("Vol. compras"), 1300, kDerecha,
             QStringLiteral("#,##0.00")},
            {QStringLiteral("VolumenVentas"), QStringLiteral("Vol. ventas"), 1300, kDerecha,
             QStringLiteral("#,##0.00")}};
}

// A per-taxpayer browse of the data database.
DefinicionBrw DeContribuyente(const QString& nombre, const QString& origen, const QString& titulo,
                              QList<ColumnaBrw> columnas) {
    DefinicionBrw d;
    d.nombre = nombre;
    d.base = BaseBrw::Datos;
    d.origen = origen;
    d.porCodigo = true;
    d.titulo = titulo;
    d.columnas = std::move(columnas);
    return d;
}

DefinicionBrw Legal(const QString& nombre, const QString& clase, AperturaBrw apertura) {
    DefinicionBrw d;
    d.nombre = nombre;
    d.base = BaseBrw::Legal;
    d.origen = QStringLiteral("Select Registro,Tipo,Epigrafe,Descripcion from [") + nombre +
               QStringLiteral("] where Moneda='E' order by Registro,Tipo,Epigrafe;");
    d.titulo = QStringLiteral("Búsqueda de Actividades ") + clase;
    d.columnas = ColumnasLegal();
    d.apertura = apertura;
    return d;
}

QHash<QString, DefinicionBrw> Construir() {
    QList<DefinicionBrw> lista;
    {
        DefinicionBrw d;
        d.nombre = QStringLiteral("EntradaDatos");
        d.base = BaseBrw::General;
        d.origen = kCabeceraContribuyentes +
                   QStringLiteral(" from [Contribuyentes] Where Apl1=1 order by codigo;");
        d.titulo = QStringLiteral("Búsqueda de Contribuyentes (Sólo de la aplicación RUK)");
        d.columnas = ColumnasContribuyentes(false);
        d.apertura = AperturaBrw::CodigoDesde;
        lista.append(d);
        d.nombre = QStringLiteral("EntradaDatosT");
        d.origen = kCabeceraContribuyentes +
                   QStringLiteral(",(iif(Apl1=1,'×','')) as vA1,(iif(Apl2=1,'×','')) as vA2,"
                                  "(iif(Apl3=1,'×','')) as vA3,(iif(Apl4=1,'×','')) as vA4"
                                  " from [Contribuyentes]  order by codigo;");
        d.titulo = QStringLiteral("Búsqueda de Contribuyentes (Todos)");
        d.columnas = ColumnasContribuyentes(true);
        lista.append(d);
    }
    const QString socios = QStringLiteral(
        "Select Contador,Nif,Apellido1,Apellido2,Nombre,PorcentajeParticipacion from [Socios] "
        "where Codigo=? order by Nif;");
    lista.append(DeContribuyente(QStringLiteral("Socios"), socios,
                                 QStringLiteral("Búsqueda de Socios"), ColumnasSocios()));
    lista.append(DeContribuyente(QStringLiteral("Socios1"), socios,
                                 QStringLiteral("Búsqueda de Socios"), ColumnasSocios()));
    lista.append(DeContribuyente(
        QStringLiteral("Directa"),
        QStringLiteral("Select Contador,TipoActividad,Epigrafe,Descripcion from [Actividades "
                       "Directas] where Codigo=? order by TipoActividad;"),
        QStringLiteral("Búsqueda de Actividades Directas"), ColumnasActividad()));
    lista.append(DeContribuyente(
        QStringLiteral("Agrarias"),
        QStringLiteral("Select Contador,Epigrafe,Descripcion from [Modulos Agrarios] where "
                       "Codigo=? order by Epigrafe;"),
        QStringLiteral("Búsqueda de Módulos Agrarios o Actividades sin datos base"),
        ColumnasModulos()));
    lista.append(DeContribuyente(
        QStringLiteral("ModulosEmpre"),
        QStringLiteral("Select Contador,Epigrafe,Descripcion from [Modulos Empresariales] where "
                       "Codigo=? order by Epigrafe;"),
        QStringLiteral("Búsqueda de Módulos Empresariales"), ColumnasModulos()));
    lista.append(DeContribuyente(
        QStringLiteral("IVA"),
        QStringLiteral("Select Contador,TipoActividad,Epigrafe,Descripcion from [Iva] where "
                       "Codigo=? order by TipoActividad;"),
        QStringLiteral("Búsqueda de Actividades I.V.A."), ColumnasActividad()));
    // The taxpayer's own IGIC activities, as the VAT ones; "IGIC" is the legal epigraph table.
    lista.append(DeContribuyente(
        QStringLiteral("ActividadesIGIC"),
        QStringLiteral("Select Contador,TipoActividad,Epigrafe,Descripcion from [IGIC] where "
                       "Codigo=? order by TipoActividad;"),
        QStringLiteral("Búsqueda de Actividades I.G.I.C."), ColumnasActividad()));
    const QString clipro = QStringLiteral(
        "Select Contador,Nif,Nombre,Domicilio,VolumenCompras,VolumenVentas from "
        "[ClientesProveedores] where Codigo=? order by Nif;");
    lista.append(DeContribuyente(QStringLiteral("CliPro"), clipro,
                                 QStringLiteral("Búsqueda de Clientes y Proveedores"),
                                 ColumnasCliPro()));
    lista.append(DeContribuyente(QStringLiteral("CliProMov"), clipro,
                                 QStringLiteral("Búsqueda de Clientes y Proveedores"),
                                 ColumnasCliPro()));
    lista.append(DeContribuyente(
        QStringLiteral("BInversion"),
        QStringLiteral("Select Contador,Descripcion,FechaCompra,FechaUtilizacion from [Bienes "
                       "Inversion] where Codigo=? order by Descripcion;"),
        QStringLiteral("Búsqueda de Bienes de Inversión"),
        {{QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 5500, kIzquierda, {}},
         {QStringLiteral("FechaCompra"), QStringLiteral("Fecha compra"), 1500, kCentro,
          QStringLiteral("dd-mm-yyyy")},
         {QStringLiteral("FechaUtilizacion"), QStringLiteral("Fecha utiliza."), 1500, kCentro,
          QStringLiteral("dd-mm-yyyy")}}));
    lista.append(DeContribuyente(
        QStringLiteral("Representantes"),
        QStringLiteral("Select Contador,Nif,Apellido1,Apellido2,Nombre from [Representantes] "
                       "where Codigo=? order by Nif;"),
        QStringLiteral("Búsqueda de Representantes"),
        {{QStringLiteral("Nif"), QStringLiteral("NIF"), 1300, kIzquierda, {}},
         {QStringLiteral("Apellido1"), QStringLiteral("1r Apellido"), 2500, kIzquierda, {}},
         {QStringLiteral("Apellido2"), QStringLiteral("2º Apellido"), 2500, kIzquierda, {}},
         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 2000, kIzquierda, {}}}));
    lista.append(DeContribuyente(
        QStringLiteral("Perceptores"),
        QStringLiteral("Select Contador,Nif,Nombre,Domicilio from [Perceptores190] where "
                       "Codigo=? order by Nif;"),
        QStringLiteral("Búsqueda de Perceptores"),
        {{QStringLiteral("Nif"), QStringLiteral("NIF"), 1500, kIzquierda, {}},
         {QStringLiteral("Nombre"), QStringLiteral("Nombre o denominación"), 4500, kIzquierda, {}},
         {QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 3800, kIzquierda, {}}}));
    lista.append(Legal(QStringLiteral("LegalModulos"), QStringLiteral("(Módulos)"),
                       AperturaBrw::TipoYEpigrafeDesde));
    lista.append(Legal(QStringLiteral("LegalIVA"), QStringLiteral("(I.V.A.)"),
                       AperturaBrw::EpigrafeDesde));
    lista.append(Legal(QStringLiteral("IGIC"), QStringLiteral("(I.G.I.C.)"),
                       AperturaBrw::EpigrafeDesde));

    QHash<QString, DefinicionBrw> tabla;
    for (const DefinicionBrw& d : lista)
        tabla.insert(d.nombre, d);
    return tabla;
}

} // namespace

std::optional<DefinicionBrw> DefinicionDeBrw(const QString& nombre) {
    static const QHash<QString, DefinicionBrw> tabla = Construir();
    const auto it = tabla.constFind(nombre);
    if (it == tabla.constEnd())
        return std::nullopt;
    return *it;
}

bool EsBrwLegal(const QString& nombre) {
    return nombre == u"LegalModulos" || nombre == u"LegalIVA" || nombre == u"IGIC";
}

QStringList CamposRespuestaBrw(const QString& nombre, bool claveCompleta) {
    if (nombre == u"EntradaDatos" || nombre == u"EntradaDatosT")
        return {};
    if (EsBrwLegal(nombre)) {
        if (claveCompleta)
            return {QStringLiteral("Registro"), QStringLiteral("Tipo"), QStringLiteral("Epigrafe")};
        return {QStringLiteral("Epigrafe")};
    }
    if (nombre == u"Socios1")
        return {QStringLiteral("Nif")};
    if (nombre == u"CliProMov")
        return {QStringLiteral("Nif"), QStringLiteral("Contador")};
    if (nombre == u"Movimientos")
        return {QStringLiteral("Contador"), QStringLiteral("Descripcion"), QStringLiteral("RegimenIVA")};
    if (nombre == u"Movimientos2")
        return {QStringLiteral("Contador"), QStringLiteral("Descripcion"), QStringLiteral("Epigrafe")};
    if (nombre == u"BrwMovimi")
        return {QStringLiteral("Fecha"), QStringLiteral("Contador")};
    return {QStringLiteral("Contador")};
}

QString CampoOrdenBrw(const QString& campo) {
    static const QHash<QString, QString> calculadas = {
        {QStringLiteral("va1"), QStringLiteral("Apl1")},
        {QStringLiteral("va2"), QStringLiteral("Apl2")},
        {QStringLiteral("va3"), QStringLiteral("Apl3")},
        {QStringLiteral("va4"), QStringLiteral("Apl4")},
        {QStringLiteral("vtipoig"), QStringLiteral("TipoIG")},
        {QStringLiteral("vclasemov"), QStringLiteral("ClaseMov")}};
    return calculadas.value(campo.toLower(), campo);
}

bool EsColumnaCalculadaBrw(const QString& campo) {
    return CampoOrdenBrw(campo) != campo;
}
