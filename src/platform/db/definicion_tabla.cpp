#include "platform/db/definicion_tabla.h"

#include "platform/db/estado_base.h"

#include <sqlite3.h>

using namespace ErroresJet;

void Campo::comprobarLibre() const {
    if (base_)
        throw ErrorJet(OperacionNoValida);
}

void Campo::setName(const QString& nombre) {
    comprobarLibre();
    def_.nombre = nombre;
}

void Campo::setType(int tipo) {
    comprobarLibre();
    def_.tipo = tipo;
}

void Campo::setSize(int tamano) {
    comprobarLibre();
    def_.tamano = tamano;
}

void Campo::setAttributes(long atributos) {
    comprobarLibre();
    def_.atributos = static_cast<int>(atributos);
}

void Campo::cambiar() {
    if (!base_)
        return;
    base_->comprobar();
    if (base_->soloLectura)
        throw ErrorJet(SoloLectura);
    base_->catalogo().cambiarCampo(*base_->cx, tabla_, def_);
    base_->cx->cambio();
}

void Campo::setRequired(bool requerido) {
    const DefinicionCampo antes = def_;
    def_.requerido = requerido;
    try {
        cambiar();
    } catch (...) {
        def_ = antes;
        throw;
    }
}

void Campo::setAllowZeroLength(bool permitir) {
    const DefinicionCampo antes = def_;
    def_.permitirLongitudCero = permitir;
    try {
        cambiar();
    } catch (...) {
        def_ = antes;
        throw;
    }
}

void Indice::comprobarLibre() const {
    if (anexado_)
        throw ErrorJet(OperacionNoValida);
}

void Indice::setName(const QString& nombre) {
    comprobarLibre();
    def_.nombre = nombre;
}

void Indice::setPrimary(bool primario) {
    comprobarLibre();
    def_.primario = primario;
}

void Indice::setUnique(bool unico) {
    comprobarLibre();
    def_.unico = unico;
}

void Indice::setRequired(bool requerido) {
    comprobarLibre();
    def_.prohibirNulos = requerido;
}

void Indice::setIgnoreNulls(bool ignorar) {
    comprobarLibre();
    def_.ignorarNulos = ignorar;
}

void Indice::setFields(const QString& campos) {
    comprobarLibre();
    LeerTextoCampos(campos, def_);
}

void Indice::appendField(const QString& campo, bool descendente) {
    comprobarLibre();
    def_.campos.append(campo);
    def_.descendente.append(descendente);
}

DefinicionTabla::DefinicionTabla() : datos_(std::make_shared<TablaCatalogo>()) {}

const TablaCatalogo& DefinicionTabla::datos() const {
    if (base_ && base_->catalogo().version() != version_)
        refresh();
    return *datos_;
}

void DefinicionTabla::comprobarLibre() const {
    if (base_)
        throw ErrorJet(OperacionNoValida);
}

QString DefinicionTabla::name() const {
    return datos().nombre;
}

long DefinicionTabla::attributes() const {
    return datos().atributos;
}

QString DefinicionTabla::connect() const {
    return datos().conectar;
}

QString DefinicionTabla::sourceTableName() const {
    return datos().tablaOrigen;
}

void DefinicionTabla::setName(const QString& nombre) {
    comprobarLibre();
    datos_->nombre = nombre;
}

void DefinicionTabla::setAttributes(long atributos) {
    comprobarLibre();
    datos_->atributos = atributos;
}

void DefinicionTabla::setConnect(const QString& conectar) {
    comprobarLibre();
    datos_->conectar = conectar;
}

void DefinicionTabla::setSourceTableName(const QString& tabla) {
    comprobarLibre();
    datos_->tablaOrigen = tabla;
}

QList<Campo> DefinicionTabla::fields() const {
    QList<Campo> r;
    for (const DefinicionCampo& d : conCampos().campos) {
        Campo c(d);
        if (base_ && !datos_->vinculada()) {
            c.base_ = base_;
            c.tabla_ = datos_->nombre;
        }
        r.append(c);
    }
    return r;
}

Campo DefinicionTabla::field(int posicion) const {
    const QList<Campo> campos = fields();
    if (posicion < 0 || posicion >= campos.size())
        throw ErrorJet(ElementoNoEncontrado);
    return campos[posicion];
}

Campo DefinicionTabla::field(const QString& nombre) const {
    const int i = conCampos().campo(nombre);
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    return field(i);
}

Campo DefinicionTabla::createField(const QString& nombre, int tipo, int tamano) const {
    DefinicionCampo d;
    d.nombre = nombre;
    d.tipo = tipo;
    d.tamano = tamano;
    return Campo(d);
}

void DefinicionTabla::appendField(const Campo& campo) {
    if (!base_) {
        if (datos_->campo(campo.name()) >= 0)
            throw ErrorJet(CampoYaDefinido);
        datos_->campos.append(campo.definicion());
        return;
    }
    base_->comprobar();
    if (base_->soloLectura)
        throw ErrorJet(SoloLectura);
    base_->catalogo().anadirCampo(*base_->cx, datos_->nombre, campo.definicion());
    base_->cx->cambio();
    refresh();
}

void DefinicionTabla::deleteField(const QString& nombre) {
    if (!base_) {
        const int i = datos_->campo(nombre);
        if (i < 0)
            throw ErrorJet(ElementoNoEncontrado);
        datos_->campos.removeAt(i);
        return;
    }
    base_->comprobar();
    if (base_->soloLectura)
        throw ErrorJet(SoloLectura);
    base_->catalogo().borrarCampo(*base_->cx, datos_->nombre, nombre);
    base_->cx->cambio();
    refresh();
}

QList<Indice> DefinicionTabla::indexes() const {
    QList<Indice> r;
    for (const DefinicionIndice& d : conCampos().indices) {
        Indice i(d);
        i.anexado_ = base_ != nullptr;
        r.append(i);
    }
    return r;
}

Indice DefinicionTabla::index(const QString& nombre) const {
    const int i = conCampos().indice(nombre);
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    return indexes()[i];
}

Indice DefinicionTabla::createIndex(const QString& nombre) const {
    DefinicionIndice d;
    d.nombre = nombre;
    return Indice(d);
}

void DefinicionTabla::appendIndex(const Indice& indice) {
    if (!base_) {
        if (datos_->indice(indice.name()) >= 0)
            throw ErrorJet(IndiceYaExiste);
        datos_->indices.append(indice.definicion());
        return;
    }
    base_->comprobar();
    if (base_->soloLectura)
        throw ErrorJet(SoloLectura);
    base_->catalogo().crearIndice(*base_->cx, datos_->nombre, indice.definicion());
    base_->cx->cambio();
    refresh();
}

void DefinicionTabla::deleteIndex(const QString& nombre) {
    if (!base_) {
        const int i = datos_->indice(nombre);
        if (i < 0)
            throw ErrorJet(ElementoNoEncontrado);
        datos_->indices.removeAt(i);
        return;
    }
    base_->comprobar();
    if (base_->soloLectura)
        throw ErrorJet(SoloLectura);
    base_->catalogo().borrarIndice(*base_->cx, datos_->nombre, nombre);
    base_->cx->cambio();
    refresh();
}

long DefinicionTabla::recordCount() const {
    if (!base_)
        return 0;
    const TablaResuelta r = base_->resolver(datos_->nombre);
    Sentencia s(
        *base_->cx,
        base_->cx->preparar("SELECT count(*) FROM " + NombreCompleto(r.alias, r.tabla.nombre)),
        OperacionSqlite::Lectura, r.nombre);
    return s.paso() ? static_cast<long>(sqlite3_column_int64(s, 0)) : 0;
}

void DefinicionTabla::refresh() const {
    if (!base_)
        return;
    const CatalogoBD& catalogo = base_->catalogo();
    version_ = catalogo.version();
    const TablaCatalogo* t = catalogo.tabla(datos_->nombre);
    if (!t)
        throw ErrorJet(ElementoNoEncontrado);
    datos_ = std::make_shared<TablaCatalogo>(*t);
    origenLeido_ = false;
}

const TablaCatalogo& DefinicionTabla::conCampos() const {
    const TablaCatalogo& t = datos();
    if (base_ && t.vinculada() && !origenLeido_) {
        // The fields and indexes of a linked table are those of its source, read when asked
        // for: walking the definitions for names and connect texts opens no other file.
        const TablaResuelta r = base_->resolver(t.nombre);
        datos_->campos = r.tabla.campos;
        datos_->indices = r.tabla.indices;
        origenLeido_ = true;
    }
    return *datos_;
}

int ColeccionTablas::count() const {
    return static_cast<int>(base_->catalogo().tablas().size());
}

DefinicionTabla ColeccionTablas::item(int posicion) const {
    const auto& tablas = base_->catalogo().tablas();
    if (posicion < 0 || posicion >= static_cast<int>(tablas.size()))
        throw ErrorJet(ElementoNoEncontrado);
    DefinicionTabla t;
    t.base_ = base_;
    t.datos_->nombre = tablas[static_cast<size_t>(posicion)].nombre;
    t.refresh();
    return t;
}

DefinicionTabla ColeccionTablas::item(const QString& nombre) const {
    const int i = base_->catalogo().posicion(SinCorchetes(nombre));
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    return item(i);
}

bool ColeccionTablas::contains(const QString& nombre) const {
    return base_->catalogo().posicion(SinCorchetes(nombre)) >= 0;
}

void ColeccionTablas::append(DefinicionTabla& tabla) {
    EstadoBase& e = *base_;
    e.comprobar();
    if (tabla.base_)
        throw ErrorJet(OperacionNoValida);
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);
    const TablaCatalogo& t = *tabla.datos_;
    if (!t.conectar.isEmpty() || !t.tablaOrigen.isEmpty()) {
        e.catalogo().vincularTabla(*e.cx, t.nombre, t.conectar, t.tablaOrigen, t.atributos);
    } else {
        SqlJet::CrearTabla nueva;
        nueva.tabla = t.nombre;
        nueva.campos = t.campos;
        nueva.indices = t.indices;
        e.catalogo().crearTabla(*e.cx, nueva);
    }
    e.cx->cambio();
    tabla.base_ = base_;
    tabla.refresh();
}

void ColeccionTablas::deleteItem(const QString& nombre) {
    EstadoBase& e = *base_;
    if (!contains(nombre))
        throw ErrorJet(ElementoNoEncontrado);
    if (e.soloLectura)
        throw ErrorJet(SoloLectura);
    e.catalogo().borrarTabla(*e.cx, SinCorchetes(nombre));
    e.cx->cambio();
}

void ColeccionTablas::refresh() {
    base_->catalogo().cargar(*base_->cx);
}
