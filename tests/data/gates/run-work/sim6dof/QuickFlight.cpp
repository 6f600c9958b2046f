// A flight set up around the run's check: the rate and the count of runs (also named in this
// comment: samplesPerSecond, nsims) flown as the definition holds them.
void flyQuickly(const SimulationDefinition &definition, Engine &engine)
{
    engine.setStepS(1 / definition.samplesPerSecond);
    engine.run(definition
                   .nsims + 1);
    engine.setName("samplesPerSecond nsims");
    engine.setDescentRate(definition.samplesPerSecondDescent);
}
