<OrvexDocument>
  <FileVersion>4</FileVersion>
  <DesignInformation>
    <RocketDesign>
      <FixedCd>0.75</FixedCd>
      <OrvexXN>0,0,0,0</OrvexXN>
      <ZoomFactorEdit>0.</ZoomFactorEdit>
      <UseModelSprite>0</UseModelSprite>
      <SideMarkerHeight>10.</SideMarkerHeight>
      <SideDimensionHeight>10.</SideDimensionHeight>
      <BaseDimensionHeight>10.</BaseDimensionHeight>
      <ShowGridTypeSide>0</ShowGridTypeSide>
      <GridSpacing>10.</GridSpacing>
      <GridColor>black</GridColor>
      <MinXExtent>0.</MinXExtent>
      <MaxXExtent>0.</MaxXExtent>
      <CalculatedMaxStageDia>0,0,0,0</CalculatedMaxStageDia>
      <CalculatedStageLen>0,0,0,0</CalculatedStageLen>
      <Cd3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="25">
          <X-data>1,nan,1e308,-1,2147483648</X-data>
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
        </PolyData>
      </Cd3>
      <Cd32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="2147483648">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cd32>
      <Cd321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="-1">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
        </PolyData>
      </Cd321>
      <Cb3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
        </PolyData>
      </Cb3>
      <Cb32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </Cb32>
      <Cb321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
        </PolyData>
      </Cb321>
      <CNa3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
        </PolyData>
      </CNa3>
      <CNa32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
        </PolyData>
      </CNa32>
      <CNa321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <A-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</A-data>
        </PolyData>
      </CNa321>
      <CP3>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <X-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</X-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </CP3>
      <CP32>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
          <B-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</B-data>
          <C-data>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0</C-data>
        </PolyData>
      </CP32>
      <CP321>
        <PolyData  useXYOnly="0" useSmoothCurveEvaluation="0" count="0">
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
      <BaseViewDims>
      </BaseViewDims>
      <VertViewDims>
      </VertViewDims>
    </RocketDesign>
  </DesignInformation>
  <SimulationResultsList>
  </SimulationResultsList>
</OrvexDocument>
