// Plugs the panels into the desk's frame. Imported before the frame so that the toolbar sees them.
import { evaluateProjectAt } from '../core/timeline/evaluate';
import { runExport } from '../export/runExport';
import { deskFeatures } from '../frame/features';
import { AxisOverlay } from './cameras/AxisOverlay';
import { CameraCaptureSection, CaptureOverview } from './capture/CameraCaptures';
import { captureFromToolbar } from './capture/takeCapture';
import { CharacterMenu } from './characterMenu/CharacterMenu';
import { ExportProgressBar } from './export/ExportVideo';
import { Inspector } from './inspector/Inspector';
import { ModelLibrary } from './models/ModelLibrary';
import { importFromChooser } from './models/modelFiles';
import { NoticeBar } from './notice/NoticeBar';
import { showNotice } from './notice/notices';
import { copySelection, deleteSelection, pasteClipboard } from './objects/objectActions';
import { importPanorama } from './panorama/importPanorama';
import { PanoramaErrorCard } from './panorama/PanoramaErrorCard';
import { SceneTree } from './sceneTree/SceneTree';
import './panels.css';
import './scene.css';
import './panorama/panorama.css';
import './capture/capture.css';
import './export/export.css';
import './cameras/cameras.css';
import './timeline/install';

deskFeatures.inspector = Inspector;
deskFeatures.sceneTree = SceneTree;
deskFeatures.characterMenu = CharacterMenu;
deskFeatures.modelLibrary = ModelLibrary;
deskFeatures.importLocalModel = (desk, file) => importFromChooser(desk, [file], true, showNotice);
deskFeatures.captureFromToolbar = captureFromToolbar;
deskFeatures.cameraCaptureSection = CameraCaptureSection;
deskFeatures.cameraCaptureOverview = CaptureOverview;
// What plays is what is exported: every frame goes through the same evaluation as the view.
deskFeatures.exportVideo = (desk) => runExport(desk, (project, time) => evaluateProjectAt(project, time).project);
deskFeatures.copySelection = copySelection;
deskFeatures.pasteClipboard = pasteClipboard;
deskFeatures.deleteSelection = deleteSelection;
// A refused picture says why: the user picked it and would otherwise see nothing happen.
deskFeatures.importPanorama = (desk, file) =>
  importPanorama(desk, file).catch((error: unknown) => {
    if (error instanceof Error && error.message) showNotice(error.message);
  });
deskFeatures.viewportOverlays = [...(deskFeatures.viewportOverlays ?? []), PanoramaErrorCard, ExportProgressBar, NoticeBar, AxisOverlay];
