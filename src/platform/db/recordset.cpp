#include "platform/db/recordset.h"

#include "platform/db/recordset_impl.h"

using namespace ErroresJet;

RecordsetImpl& Recordset::impl() const {
    if (!impl_)
        throw ErrorJet(ObjetoNoValido);
    return *impl_;
}

bool Recordset::isOpen() const {
    return impl_ && impl_->abierto();
}

int Recordset::type() const {
    return impl().tipo();
}

QString Recordset::name() const {
    return impl().nombre();
}

bool Recordset::updatable() const {
    return impl().actualizable();
}

bool Recordset::bof() const {
    impl().comprobar();
    return impl().bof();
}

bool Recordset::eof() const {
    impl().comprobar();
    return impl().eof();
}

bool Recordset::noMatch() const {
    return impl().noMatch();
}

void Recordset::moveFirst() {
    impl().moverPrimero();
}

void Recordset::moveLast() {
    impl().moverUltimo();
}

void Recordset::moveNext() {
    impl().moverSiguiente();
}

void Recordset::movePrevious() {
    impl().moverAnterior();
}

void Recordset::move(long filas, const QByteArray& inicio) {
    impl().mover(filas, inicio);
}

long Recordset::recordCount() const {
    return impl().cuenta();
}

QByteArray Recordset::bookmark() const {
    return impl().marcador();
}

void Recordset::setBookmark(const QByteArray& marcador) {
    impl().irAMarcador(marcador);
}

QByteArray Recordset::lastModified() const {
    impl().comprobar();
    return impl().ultimoModificado();
}

QString Recordset::index() const {
    return impl().indice();
}

void Recordset::setIndex(const QString& nombre) {
    impl().ponerIndice(nombre);
}

void Recordset::seek(const QString& comparacion, const QVariantList& valores) {
    impl().buscarClave(comparacion, valores);
}

void Recordset::findFirst(const QString& criterio, const QVariantList& parametros) {
    impl().buscar(0, criterio, parametros);
}

void Recordset::findNext(const QString& criterio, const QVariantList& parametros) {
    impl().buscar(1, criterio, parametros);
}

void Recordset::findPrevious(const QString& criterio, const QVariantList& parametros) {
    impl().buscar(2, criterio, parametros);
}

void Recordset::findLast(const QString& criterio, const QVariantList& parametros) {
    impl().buscar(3, criterio, parametros);
}

QList<DefinicionCampo> Recordset::fields() const {
    return impl().campos();
}

int Recordset::fieldCount() const {
    return static_cast<int>(impl().campos().size());
}

int Recordset::fieldIndex(const QString& nombre) const {
    return impl().posicionCampo(nombre);
}

QVariant Recordset::value(int campo) const {
    return impl().valor(campo);
}

QVariant Recordset::value(const QString& campo) const {
    RecordsetImpl& r = impl();
    return r.valor(r.posicionCampo(campo));
}

void Recordset::setValue(int campo, const QVariant& valor) {
    impl().ponerValor(campo, valor);
}

void Recordset::setValue(const QString& campo, const QVariant& valor) {
    RecordsetImpl& r = impl();
    r.ponerValor(r.posicionCampo(campo), valor);
}

int Recordset::editMode() const {
    return impl().modoEdicion();
}

void Recordset::addNew() {
    impl().anadirNuevo();
}

void Recordset::edit() {
    impl().editar();
}

void Recordset::update() {
    impl().actualizar();
}

void Recordset::cancelUpdate() {
    impl().cancelar();
}

void Recordset::deleteRecord() {
    impl().borrar();
}

bool Recordset::lockEdits() const {
    return impl().bloqueoPesimista();
}

void Recordset::setLockEdits(bool pesimista) {
    impl().ponerBloqueoPesimista(pesimista);
}

Recordset Recordset::clone() const {
    RecordsetImpl& r = impl();
    auto copia = r.clonar();
    return Recordset(std::move(copia));
}

void Recordset::requery() {
    impl().reconsultar();
}

void Recordset::close() {
    if (impl_)
        impl_->cerrar();
}
