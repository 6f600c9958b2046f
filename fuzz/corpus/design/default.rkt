<?xml version="1.0" encoding="UTF-8"?>
<OrvexDocument>
  <FileVersion>4</FileVersion>
  <DesignInformation>
    <RocketDesign>
      <ProCalculateCD>1</ProCalculateCD>
      <ProCalculateCN>1</ProCalculateCN>
      <FixedCd>0.75</FixedCd>
      <FixedCd2>0.8</FixedCd2>
      <CalculatedMaxStageDia>0,0,0,0</CalculatedMaxStageDia>
      <CalculatedStageLen>0,0,0,0</CalculatedStageLen>
      <Cd3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cd3>
      <Cd32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
        </PolyData>
      </Cd32>
      <Cd321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
        </PolyData>
      </Cd321>
      <Cb3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cb3>
      <Cb32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cb32>
      <Cb321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cb321>
      <CNa3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
        </PolyData>
      </CNa3>
      <CNa32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </CNa32>
      <CNa321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
        </PolyData>
      </CNa321>
      <CP3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </CP3>
      <CP32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </CP32>
      <CP321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
        </PolyData>
      </CP321>
      <SimulationEventList>
      </SimulationEventList>
      <Stage3Parts>
      </Stage3Parts>
      <Stage2Parts>
      </Stage2Parts>
      <Stage1Parts>
      </Stage1Parts>
      <SideViewDims>
      </SideViewDims>
      <VertViewDims>
      </VertViewDims>
    </RocketDesign>
  </DesignInformation>
  <SimulationResultsList>
  </SimulationResultsList>
</OrvexDocument>
