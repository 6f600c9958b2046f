/*
 * Keeps a single factory pointer that setFactory replaces and create reads at each call, so a
 * change affects only servers made afterwards.
 */
#include "model/CCoefficientServer.h"

namespace {

CCoefficientServer::Factory &factory()
{
    static CCoefficientServer::Factory registered = nullptr;
    return registered;
}

} // namespace

CCoefficientServer::~CCoefficientServer() = default;

std::unique_ptr<CCoefficientServer> CCoefficientServer::create()
{
    return factory() ? factory()() : nullptr;
}

void CCoefficientServer::setFactory(Factory made)
{
    factory() = made;
}
